#pragma once
// The process's environment variables, in UTF-8 on every system.
#include <string>

// The variable's value; empty when it is unset or empty.
std::string environmentValue(const char* name);
// Sets it for this process and the programs it starts.
void setEnvironmentValue(const char* name, const std::string& value);
