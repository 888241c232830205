#pragma once
#include <string>

namespace eng {

// The names a program goes by on the device. The program sets them; the engine has none of its own.
struct ProductNames {
    std::string organisation;  // the preference path is <organisation>/<application>
    std::string application;
    std::string dataDirEnv;  // the environment variable that may name the data directory; empty: none
};

}  // namespace eng
