# Mends gl4es's sources where they draw what the demo needs differently from desktop OpenGL. Run
# by the superbuild in gl4es's unpacked source (cmake -P, working directory = its root); each fix
# is a text replacement that must find its text, so a gl4es that changed fails here loudly.
#
# glRasterPos: gl4es takes the projected position without the division by w, so under a
# perspective projection (the debug overlay's text) the position is far off and refused, and the
# glyphs are never seen. Divide, and map depth to [0, 1] as the window's depth range does.

function(replace_once file old new)
  file(READ ${file} text)
  string(FIND "${text}" "${old}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "gl4es_fixes: the text to mend is not in ${file}")
  endif()
  string(REPLACE "${old}" "${new}" text "${text}")
  file(WRITE ${file} "${text}")
endfunction()

replace_once(src/gl/raster.c
"    matrix_vector(projection, t, transl);
    GLfloat w2, h2;
    w2=glstate->raster.viewport.width/2.0f;
    h2=glstate->raster.viewport.height/2.0f;
    
    if ((transl[0] * w2 + w2) >= 0 && (transl[1] * h2 + h2) >= 0 && transl[2] >= 0) {
      glstate->raster.rPos.x = transl[0]*w2+w2;
      glstate->raster.rPos.y = transl[1]*h2+h2;
      glstate->raster.rPos.z = transl[2];
    }"
"    matrix_vector(projection, t, transl);
    GLfloat w2, h2;
    w2=glstate->raster.viewport.width/2.0f;
    h2=glstate->raster.viewport.height/2.0f;
    /* Clip coordinates to normalised device coordinates. */
    if (transl[3] <= 0.0f) return;
    transl[0] /= transl[3];
    transl[1] /= transl[3];
    transl[2] /= transl[3];
    if ((transl[0] * w2 + w2) >= 0 && (transl[1] * h2 + h2) >= 0 && transl[2] >= -1.0f && transl[2] <= 1.0f) {
      glstate->raster.rPos.x = transl[0]*w2+w2;
      glstate->raster.rPos.y = transl[1]*h2+h2;
      glstate->raster.rPos.z = transl[2]*0.5f+0.5f;
    }")
