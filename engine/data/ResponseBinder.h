#pragma once
// Binds one configured call {"target": ref, "call": "Op", "args": [...]} into a Response.
#include <nlohmann/json_fwd.hpp>

namespace eng {

class DataLoadContext;
class Response;

class ResponseBinder {
public:
    // Resolves the target, picks the operation (by name along the base chain, then by arity and argument
    // kinds), converts the arguments once and appends a call that runs the operation with them.
    static void Bind(const nlohmann::json& call, DataLoadContext& ctx, Response& response);
};

}  // namespace eng
