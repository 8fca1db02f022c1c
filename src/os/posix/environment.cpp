/*
 * Reads and sets environment variables; an unset one reads the same as an empty one.
 */
#include "os/environment.h"

#include <cstdlib>

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void setEnvironmentValue(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }
