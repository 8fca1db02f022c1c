#pragma once
// A strict JSON syntax check for output the program writes (RFC 8259 grammar, one value, nothing
// after it but white space). No values are built: tests look fields up in the text themselves.
#include <string>

// True when text is one well-formed JSON value; otherwise false with the byte offset in *where.
bool isValidJson(const std::string& text, size_t* where = nullptr);
