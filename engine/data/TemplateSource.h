#pragma once
// What a template keeps to build copies: its JSON and where its asset references resolve.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/data/ProjectLoader.h"

namespace eng {

struct Template::Source {
    nlohmann::json doc;
    std::string file;
    const AssetDatabase* assets = nullptr;
};

}  // namespace eng
