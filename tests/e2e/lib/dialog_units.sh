# Sourced by the dialog tests, on Linux and under wine: where a control of a dialog template lies in
# pixels (8-point font: 6 x 13 px base units, halves rounded up as the dialog manager does).
unit_x() { echo $(( ($1 * 6 + 2) / 4 )); }
unit_y() { echo $(( ($1 * 13 + 4) / 8 )); }
centre() {  # x y width height (dialog units) -> "px py" inside the dialog's client area
  local left top right bottom
  left=$(unit_x "$1"); right=$(unit_x $(( $1 + $3 )))
  top=$(unit_y "$2"); bottom=$(unit_y $(( $2 + $4 )))
  echo "$(( (left + right) / 2 )) $(( (top + bottom) / 2 ))"
}
