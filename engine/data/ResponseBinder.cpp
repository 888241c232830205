/*
 * Turns the JSON description of a call into a BoundCall and adds it to a Response, so names and
 * overloads are looked up once, at load. Bind checks the keys, resolves the target and picks an
 * operation by argument count and, among several, by the scores from Fit; Convert then makes an
 * Arg of each value. A plain object path as target goes to BindObjectCall instead. When invoked, a
 * BoundCall looks its stored ids up again, refreshes the argument pointers and runs the registered
 * operation.
 */
#include "engine/data/ResponseBinder.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectIds.h"
#include "engine/core/Response.h"
#include "engine/core/TypeInfo.h"
#include "engine/data/DataLoadContext.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/LoadContext.h"

namespace eng {

namespace {

using nlohmann::json;

// A bare "Player" or "../Door" is not a path by this test and counts as ordinary text.
bool IsObjectPath(const std::string& s) {
    return s == "." || s.starts_with("./") || s.starts_with("/");
}
// Fit refuses these forms for a string parameter, so an overload taking text does not compete with
// one taking a reference.
bool IsReference(const std::string& s) {
    return s.starts_with("@") || s.starts_with("#") || IsObjectPath(s);
}

// is_number_integer also holds for unsigned values, which are compared as uint64_t because a very
// large one would turn negative as int64_t. 3000000000 is refused, and so is 5.0, which JSON reads
// as a float.
bool FitsInt(const json& j) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    int64_t v = j.get<int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

bool IsNumberList(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const auto& x : j)
        if (!x.is_number()) return false;
    return true;
}

const char* KindText(ArgKind k) {
    switch (k) {
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Vec2:
            return "Vec2";
        case ArgKind::Vec3:
            return "Vec3";
        case ArgKind::Object:
            return "object";
        case ArgKind::Component:
            return "component";
        case ArgKind::Asset:
            return "asset";
    }
    return "?";
}

// refType points to a slot that is filled when the type registers, so both levels are tested; an
// empty slot falls back to the general word for the kind.
std::string ParamText(const ArgSpec& p) {
    if ((p.kind == ArgKind::Component || p.kind == ArgKind::Asset) && p.refType && *p.refType)
        return (*p.refType)->name;
    if (p.isEnum) return "enum";
    return KindText(p.kind);
}

// Gives text such as "ShakeCamera(float, float)".
std::string Signature(const OpInfo& op) {
    std::string s = op.name + "(";
    for (size_t i = 0; i < op.params.size(); ++i) s += (i ? ", " : "") + ParamText(op.params[i]);
    return s + ")";
}

// Convert fails with this text when Fit gives 0, so the wording has to follow the forms that Fit
// accepts.
std::string Expected(const ArgSpec& p) {
    switch (p.kind) {
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::Int:
            return p.isEnum && p.enumExpected ? p.enumExpected() : "a whole number";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a string (not starting with \"@\", \"/\", \"./\" or \"#\")";
        case ArgKind::Vec2:
            return "[x, y]";
        case ArgKind::Vec3:
            return "[x, y] or [x, y, z]";
        case ArgKind::Object:
            return "an object path such as \"/Game/Player\"";
        case ArgKind::Component:
            return "a component reference such as \"/Game/Player#" + ParamText(p) + "\"";
        case ArgKind::Asset:
            return "an asset reference such as \"@Name\"";
    }
    return "?";
}

// How well a JSON value fits a parameter: 0 not at all, 1 by conversion, 2 exactly. Only the form is
// looked at; references are resolved once an overload is chosen.
int Fit(const json& j, const ArgSpec& p) {
    switch (p.kind) {
        case ArgKind::Bool:
            return j.is_boolean() ? 2 : 0;
        case ArgKind::Int:
            if (p.isEnum && p.readEnum) {
                int v;
                return p.readEnum(j, v) ? 2 : 0;
            }
            return FitsInt(j) ? 2 : 0;
        // 3.5 scores 2 and 3 scores 1, so for the argument 3 an int overload wins over a float
        // one.
        case ArgKind::Float:
            return j.is_number_float() ? 2 : j.is_number() ? 1 : 0;
        case ArgKind::String:
            return j.is_string() && !IsReference(j.get_ref<const std::string&>()) ? 2 : 0;
        case ArgKind::Vec2:
            return IsNumberList(j, 2) ? 2 : 0;
        // [1, 2] scores 1 here and 2 for Vec2, so a Vec2 overload is preferred; if this one is
        // chosen, Convert sets z to 0.
        case ArgKind::Vec3:
            return IsNumberList(j, 3) ? 2 : IsNumberList(j, 2) ? 1 : 0;
        case ArgKind::Object:
            // null is accepted for the three reference kinds, and Convert then sets neither
            // pointer nor id. The score of 1 lets an exact fit elsewhere win.
            if (j.is_null()) return 1;
            return j.is_string() && IsObjectPath(j.get_ref<const std::string&>()) &&
                           j.get_ref<const std::string&>().find('#') == std::string::npos
                       ? 2
                       : 0;
        case ArgKind::Component: {
            if (j.is_null()) return 1;
            if (!j.is_string()) return 0;
            const std::string& s = j.get_ref<const std::string&>();
            // "/Game/Player#Health" scores 2 and "/Game/Player" scores 1, so for a plain path an
            // overload taking an object beats one taking a component.
            if (s.find('#') != std::string::npos && (s.starts_with("#") || IsObjectPath(s))) return 2;
            return IsObjectPath(s) ? 1 : 0;  // the parameter's type on that object
        }
        case ArgKind::Asset:
            if (j.is_null()) return 1;
            return j.is_string() && j.get_ref<const std::string&>().starts_with("@") ? 2 : 0;
    }
    return 0;
}

Arg Convert(const json& j, const ArgSpec& p, DataLoadContext& ctx) {
    // A sole candidate arrives here without having been scored, and the switch below relies on the
    // JSON having the right form.
    if (!Fit(j, p)) ctx.Fail(Expected(p));
    Arg a;
    a.kind = p.kind;
    switch (p.kind) {
        case ArgKind::Bool:
            a.b = j.get<bool>();
            break;
        case ArgKind::Int:
            if (p.isEnum && p.readEnum)
                p.readEnum(j, a.i);
            else
                a.i = j.get<int>();
            break;
        case ArgKind::Float:
            a.f = static_cast<float>(ReadNumber(j, ctx));
            break;
        case ArgKind::String:
            a.s = j.get<std::string>();
            break;
        case ArgKind::Vec2:
            a.v = {ReadNumberAt(j, 0, ctx, "[x, y]"), ReadNumberAt(j, 1, ctx, "[x, y]")};
            break;
        case ArgKind::Vec3:
            a.v = {ReadNumberAt(j, 0, ctx, "[x, y, z]"), ReadNumberAt(j, 1, ctx, "[x, y, z]"),
                   j.size() == 3 ? ReadNumberAt(j, 2, ctx, "[x, y, z]") : 0.0f};
            break;
        case ArgKind::Object:
            if (!j.is_null()) {
                GameObject* o = ctx.ResolveObject(j.get_ref<const std::string&>());
                a.ptr = o;
                // The id is the lasting handle: BoundCall looks the pointer up from it again
                // before each call.
                a.ref = o->id();
            }
            break;
        case ArgKind::Component:
            if (!j.is_null()) {
                const TypeInfo* t = p.refType ? *p.refType : nullptr;
                Component* c = ctx.ResolveComponent(j.get_ref<const std::string&>(), t);
                a.ptr = c;
                a.ref = c->id();
            }
            break;
        case ArgKind::Asset:
            if (!j.is_null()) {
                const TypeInfo* t = p.refType ? *p.refType : nullptr;
                // Drops the "@". No id is set, so BoundCall passes this pointer on unchanged.
                a.ptr = ctx.ResolveAsset(j.get_ref<const std::string&>().substr(1), t);
            }
            break;
    }
    return a;
}

// One bound call. Objects and components are held by id and looked up at each call: a call whose target
// or argument is gone is skipped, and logged once (an event raised every frame must not flood the log).
// Shared assets live for the application and are held directly.
struct BoundCall {
    // Set only when the target is an asset; target is then unused.
    Object* asset = nullptr;
    ObjectId target;             // the component (or, for SetActive, the object) called
    const OpInfo* op = nullptr;  // null: SetActive on an object
    // The value for SetActive, read only when op is null.
    bool active = false;
    std::vector<Arg> args;
    std::string what;  // "Type.Op on /Path#Type" (the target as the data names it), for the log line
    bool reported = false;

    void operator()() {
        if (!op) {
            if (GameObject* o = ObjectIds::Object(target))
                o->SetActive(active);
            else
                Skip(target, "its target");
            return;
        }
        Object* self = asset ? asset : ObjectIds::ComponentOf(target);
        if (!self) return Skip(target, "its target");
        // An Arg without an id is a plain value, an asset or a null reference and stays as it was
        // bound. The lookups all finish before the operation starts, so it does not run with a
        // dead argument.
        for (Arg& a : args) {
            if (!a.ref) continue;
            // The address must be stored as a GameObject* or a Component*, since ArgCast casts the
            // void* back to exactly those types.
            a.ptr = a.kind == ArgKind::Object ? static_cast<void*>(ObjectIds::Object(a.ref))
                                              : static_cast<void*>(ObjectIds::ComponentOf(a.ref));
            if (!a.ptr) return Skip(a.ref, "an argument");
        }
        op->call(self, args.data());
    }
    void Skip(ObjectId gone, const char* which) {
        // reported is set even when FirstReportOfDead declines, so a bound call asks at most once.
        if (reported) return;
        reported = true;
        if (ObjectIds::FirstReportOfDead(gone))
            Log::Error("ERROR: call " + what + " skipped: " + which + " was destroyed");
    }
};

// Objects (not components) understand one call of their own.
void BindObjectCall(GameObject* target, const std::string& written, const std::string& call, const json& args,
                    DataLoadContext& ctx, Response& response) {
    if (call != "SetActive") {
        PointerScope p(ctx, "call");
        ctx.Fail("\"SetActive\" (the only call on an object; name a component with \"path#Type\")");
    }
    // The count is checked before args[0] is read, which would be out of range for an empty list.
    if (args.size() != 1) {
        PointerScope p(ctx, "args");
        ctx.Fail("1 argument for SetActive(bool), got " + std::to_string(args.size()));
    }
    PointerScope p(ctx, "args");
    PointerScope q(ctx, "0");
    if (!args[0].is_boolean()) ctx.Fail("true or false");
    BoundCall b;
    b.target = target->id();
    b.active = args[0].get<bool>();
    b.what = "SetActive on " + written;
    response.Add(std::move(b));
}

}  // namespace

void ResponseBinder::Bind(const json& call, DataLoadContext& ctx, Response& response) {
    if (!call.is_object()) ctx.Fail("a call {\"target\": ..., \"call\": ..., \"args\": [...]}");
    for (auto it = call.begin(); it != call.end(); ++it) {
        if (it.key() != "target" && it.key() != "call" && it.key() != "args") {
            PointerScope p(ctx, it.key());
            ctx.Fail("one of the keys \"target\", \"call\", \"args\"");
        }
    }
    auto targetIt = call.find("target");
    if (targetIt == call.end() || !targetIt->is_string())
        ctx.Fail("a \"target\": \"@Asset\", \"/path#Type\" or \"#Type\"");
    auto callIt = call.find("call");
    if (callIt == call.end() || !callIt->is_string() || callIt->get_ref<const std::string&>().empty())
        ctx.Fail("a \"call\" naming an operation");
    // Static so that args can refer to it when the key is absent; calls without arguments share it
    // and nothing changes it.
    static const json kNoArgs = json::array();
    auto argsIt = call.find("args");
    const json& args = argsIt == call.end() ? kNoArgs : *argsIt;
    if (!args.is_array()) {
        PointerScope p(ctx, "args");
        ctx.Fail("a list of arguments");
    }
    // Both names refer into the JSON of the call and last only as long as it does; the BoundCall
    // gets its own copies.
    const std::string& target = targetIt->get_ref<const std::string&>();
    const std::string& opName = callIt->get_ref<const std::string&>();

    Object* self = nullptr;
    GameObject* objectTarget = nullptr;
    {
        PointerScope p(ctx, "target");
        // The order of the tests matters: "/Game/Player#Health" is also a path by IsObjectPath, so
        // "#" has to be looked for first, and an "@" at the start settles it before either.
        if (target.starts_with("@"))
            self = ctx.ResolveAssetOfAnyType(std::string_view(target).substr(1));
        else if (target.find('#') != std::string::npos)
            self = ctx.ResolveComponentOfAnyType(target);
        else if (IsObjectPath(target))
            objectTarget = ctx.ResolveObject(target);
        else
            ctx.Fail("\"@Asset\", \"/path#Type\" or \"#Type\"");
    }
    if (objectTarget) {
        BindObjectCall(objectTarget, target, opName, args, ctx, response);
        return;
    }

    // The type the object itself carries decides which operations exist. If there is none, named
    // stays empty and the failure below says so.
    const TypeInfo* type = self->type();
    std::vector<const OpInfo*> named;
    if (type) type->FindOps(opName, named);
    if (named.empty()) {
        PointerScope p(ctx, "call");
        std::string known;
        std::vector<std::string> seen;
        for (const TypeInfo* t = type; t; t = t->Base())
            for (const auto& o : t->ops) {
                // Overloads share a name, and a base may repeat one from a derived type, so each
                // name is listed once.
                bool dup = false;
                for (const auto& s : seen) dup = dup || s == o.name;
                if (dup) continue;
                seen.push_back(o.name);
                known += (known.empty() ? "" : ", ") + o.name;
            }
        ctx.Fail("an operation of " + std::string(self->TypeName()) + " (" +
                 (known.empty() ? std::string("it has none") : "one of: " + known) + ")");
    }
    std::vector<const OpInfo*> sameArity;
    // From here on each candidate has as many parameters as there are arguments, so indexing
    // params by argument is in range.
    for (const OpInfo* o : named)
        if (o->params.size() == args.size()) sameArity.push_back(o);
    if (sameArity.empty()) {
        PointerScope p(ctx, "args");
        std::string counts;
        // Overloads with one and two parameters give "1 or 2 argument(s) for ...".
        for (const OpInfo* o : named)
            counts += (counts.empty() ? "" : " or ") + std::to_string(o->params.size());
        ctx.Fail(counts + " argument(s) for " + std::string(self->TypeName()) + "." + opName + ", got " +
                 std::to_string(args.size()));
    }
    const OpInfo* chosen = nullptr;
    if (sameArity.size() == 1) {
        chosen = sameArity[0];  // converting below names the faulty argument
    } else {
        // Best total fit; on a tie the most derived, first registered, wins.
        int best = -1;
        for (const OpInfo* o : sameArity) {
            int score = 0;
            // One argument that does not fit sets the score to -1 and rules the overload out,
            // however well the others fit. For [3, 2.5], (float, float) scores 1 + 2 = 3 and (int,
            // float) scores 2 + 2 = 4, so the second is chosen.
            for (size_t k = 0; k < args.size() && score >= 0; ++k) {
                int f = Fit(args[k], o->params[k]);
                score = f ? score + f : -1;
            }
            // Without arguments the score is 0, which still beats the starting -1, so chosen is
            // set.
            if (score > best) {
                best = score;
                chosen = o;
            }
        }
        // Reached with -1 only if no candidate fitted, which is also the only way chosen is still
        // null.
        if (best < 0) {
            PointerScope p(ctx, "args");
            std::string options;
            for (const OpInfo* o : sameArity) options += (options.empty() ? "" : " or ") + Signature(*o);
            ctx.Fail("arguments for " + options);
        }
    }
    std::vector<Arg> bound;
    bound.reserve(args.size());
    {
        PointerScope p(ctx, "args");
        for (size_t k = 0; k < args.size(); ++k) {
            PointerScope q(ctx, std::to_string(k));
            bound.push_back(Convert(args[k], chosen->params[k], ctx));
        }
    }
    // The call owns its arguments: invoking it allocates nothing.
    BoundCall b;
    b.op = chosen;
    b.args = std::move(bound);
    b.what = std::string(self->TypeName()) + "." + opName + " on ";
    // "#Type" alone is on the object being read: name it.
    if (target.starts_with("#") && ctx.object()) b.what += ctx.object()->name();
    // "#Door" read on an object named Hall gives "Door.Open on Hall#Door" for the operation Open.
    b.what += target;
    // A component can be destroyed before the call happens, so only its id is kept. What is not a
    // component here is an asset, as plain objects have already returned above.
    if (auto* c = dynamic_cast<Component*>(self)) {
        b.target = c->id();
    } else {
        b.asset = self;
    }
    // Reached only when nothing has failed, so the response gets a complete call or none.
    response.Add(std::move(b));
}

}  // namespace eng
