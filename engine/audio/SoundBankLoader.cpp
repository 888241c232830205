/*
 * Turns a JSON bank file into a SoundBank whose cross-references are list indexes instead of
 * names. Reader checks values as it reads them and throws a DataError at the first one that fails,
 * so a caller gets either a complete bank or none. The lists are read in order of dependency:
 * sounds and switch groups before the containers that name them, and the names of events before
 * their actions. The parsing methods pass along the JSON path of the value in hand, such as
 * /events/2/actions/0, for use in error messages.
 */
#include "engine/audio/SoundBankLoader.h"

#include <cmath>
#include <initializer_list>
#include <set>

#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"

namespace eng {

namespace {

using nlohmann::json;

// Ten minutes. The message in FadeMs spells out the same number, so the two have to change
// together.
constexpr int kMaxFadeMs = 600000;

// Reads one bank file; every check names where it failed.
class Reader {
public:
    Reader(std::string label, std::filesystem::path root)
        : label_(std::move(label)), root_(std::move(root)) {}

    SoundBank Read(const json& doc) {
        Keys(doc, "",
             {"name", "sounds", "switchGroups", "stateGroups", "parameters", "containers", "events"});
        bank_.name = String(doc, "", "name");
        // Of the top-level lists, only sounds and events must be present, though either may be
        // empty.
        ForEach(doc, "", "sounds", true,
                [&](const json& j, const std::string& at) { bank_.sounds.push_back(Sound(j, at)); });
        ForEach(doc, "", "switchGroups", false, [&](const json& j, const std::string& at) {
            bank_.switchGroups.push_back(SwitchGroup(j, at));
        });
        ForEach(doc, "", "stateGroups", false, [&](const json& j, const std::string& at) {
            bank_.stateGroups.push_back(StateGroup(j, at));
        });
        ForEach(doc, "", "parameters", false,
                [&](const json& j, const std::string& at) { bank_.parameters.push_back(Parameter(j, at)); });
        // Container looks up sounds and switch groups in bank_, so both lists have to be filled by
        // now.
        ForEach(doc, "", "containers", false,
                [&](const json& j, const std::string& at) { bank_.containers.push_back(Container(j, at)); });
        // FindNamed returns the first match, so a repeated name would leave the later entry out of
        // reach of any reference by name.
        UniqueNames(bank_.sounds, "/sounds");
        UniqueNamesAndIds(bank_.switchGroups, "/switchGroups");
        UniqueNamesAndIds(bank_.stateGroups, "/stateGroups");
        UniqueNamesAndIds(bank_.parameters, "/parameters");
        ContainerNamesFree();
        // Names and ids first, so actions may refer to events further down.
        ForEach(doc, "", "events", true, [&](const json& j, const std::string& at) {
            Keys(j, at, {"name", "id", "actions"});
            BankEvent e;
            e.name = String(j, at, "name");
            e.id = Id(j, at, "id");
            bank_.events.push_back(std::move(e));
        });
        UniqueNamesAndIds(bank_.events, "/events");
        // The pass above added one event per element, in order, so the same index fits both this
        // JSON list and bank_.events.
        const json& events = doc.at("events");
        for (size_t i = 0; i < events.size(); ++i) {
            std::string at = "/events/" + std::to_string(i);
            ForEach(events[i], at, "actions", true, [&](const json& j, const std::string& aat) {
                bank_.events[i].actions.push_back(Action(j, aat));
            });
        }
        // The bank is a member, so it would be copied without the move. The Reader is spent
        // afterwards and should not read a second document.
        return std::move(bank_);
    }

private:
    // Marked noreturn so that a method such as Bus can end in a failed check without returning a
    // value.
    [[noreturn]] void Fail(const std::string& at, const std::string& expected) const {
        throw DataError(label_, at, expected);
    }

    // Refuses any key outside the list, so a misspelt optional key is an error instead of silently
    // taking its default. It also establishes that the value is an object, which is why the
    // parsers call it before they look up a key.
    void Keys(const json& j, const std::string& at, std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) Fail(at, "an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) Fail(at + "/" + it.key(), "no such key here");
        }
    }

    // The result refers into the parsed document and is valid only as long as that document is.
    const json& Need(const json& j, const std::string& at, const char* key) const {
        auto it = j.find(key);
        if (it == j.end()) Fail(at + "/" + key, "a value (the key is missing)");
        return *it;
    }

    std::string String(const json& j, const std::string& at, const char* key) const {
        const json& v = Need(j, at, key);
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            Fail(at + "/" + key, "a non-empty string");
        return v.get<std::string>();
    }

    // The range is checked at 64 bits, before the cast, because 4294967296 would otherwise wrap to
    // 0 and pass as an id.
    uint32_t Id(const json& j, const std::string& at, const char* key) const {
        const json& v = Need(j, at, key);
        if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 0xFFFFFFFFLL)
            Fail(at + "/" + key, "a whole number from 1 to 4294967295");
        return static_cast<uint32_t>(v.get<int64_t>());
    }

    // A missing key gives the fallback without checking it. A value that is present must be finite
    // and lie between lo and hi, both included; it is compared as a double before it is narrowed
    // to float.
    float Number(const json& j, const std::string& at, const char* key, float fallback, double lo,
                 double hi) const {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
            it->get<double>() > hi)
            Fail(at + "/" + key, "a number from " + Text(lo) + " to " + Text(hi));
        return it->get<float>();
    }

    bool Bool(const json& j, const std::string& at, const char* key) const {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_boolean()) Fail(at + "/" + key, "true or false");
        return it->get<bool>();
    }

    // The %g format keeps the limits short in messages: 1 prints as 1, and a million as 1e+06.
    static std::string Text(double x) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", x);
        return buf;
    }

    // Calls back with each element and its path, so the third entry of the root's sounds list
    // comes with /sounds/2. A missing key is skipped unless required, but a key that holds
    // something other than a list fails either way.
    template <class F>
    void ForEach(const json& j, const std::string& at, const char* key, bool required, F&& each) const {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Fail(at + "/" + key, "a list (the key is missing)");
            return;
        }
        if (!it->is_array()) Fail(at + "/" + key, "a list");
        for (size_t i = 0; i < it->size(); ++i) each((*it)[i], at + "/" + key + "/" + std::to_string(i));
    }

    // Names and ids are checked apart, and only within the one list, so a switch group and a state
    // group may share an id. The error points at the later of two duplicates.
    template <class T>
    void UniqueNamesAndIds(const std::vector<T>& list, const std::string& at) const {
        std::set<std::string> names;
        std::set<uint32_t> ids;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!names.insert(list[i].name).second)
                Fail(at + "/" + std::to_string(i) + "/name", "a name not used before");
            if (!ids.insert(list[i].id).second)
                Fail(at + "/" + std::to_string(i) + "/id", "an id not used before");
        }
    }

    // Containers are played by name like sounds, so the two share one set of names.
    void ContainerNamesFree() const {
        for (size_t i = 0; i < bank_.containers.size(); ++i) {
            const std::string& n = bank_.containers[i].name;
            // Finding an index other than i means that an earlier container already holds the
            // name.
            if (FindNamed(bank_.sounds, n) >= 0 || FindNamed(bank_.containers, n) != static_cast<int>(i))
                Fail("/containers/" + std::to_string(i) + "/name", "a name no sound or other container has");
        }
    }

    // Sounds have no id, so only names are compared. If entries 1 and 3 share a name, the search
    // for entry 3 returns 1, and entry 3 is reported.
    void UniqueNames(const std::vector<BankSound>& list, const std::string& at) const {
        for (size_t i = 0; i < list.size(); ++i)
            if (FindNamed(list, list[i].name) != static_cast<int>(i))
                Fail(at + "/" + std::to_string(i) + "/name", "a name not used before");
    }

    SoundBus Bus(const json& j, const std::string& at) const {
        std::string bus = String(j, at, "bus");
        if (bus == "music") return SoundBus::Music;
        if (bus == "effects") return SoundBus::Effects;
        Fail(at + "/bus", "\"music\" or \"effects\"");
    }

    BankSound Sound(const json& j, const std::string& at) const {
        Keys(j, at, {"name", "file", "bus", "volume", "loop"});
        BankSound s;
        s.name = String(j, at, "name");
        s.file = String(j, at, "file");
        std::filesystem::path p = s.file;
        // Joining an absolute path to root_ would discard root_. The second test looks for two
        // dots anywhere in the text, so a name like a..b.ogg is refused as well.
        if (p.is_absolute() || s.file.find("..") != std::string::npos)
            Fail(at + "/file", "a path inside the assets folder");
        // With an error code, a failed lookup returns false instead of throwing a filesystem
        // error, so it ends in the same message with the same JSON path.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(root_ / p, ec))
            Fail(at + "/file", "an existing sound file (not found)");
        s.bus = Bus(j, at);
        s.volume = Number(j, at, "volume", 1, 0, 1);
        s.loop = Bool(j, at, "loop");
        return s;
    }

    BankSwitchGroup SwitchGroup(const json& j, const std::string& at) const {
        Keys(j, at, {"name", "id", "switches"});
        BankSwitchGroup g;
        g.name = String(j, at, "name");
        g.id = Id(j, at, "id");
        ForEach(j, at, "switches", true, [&](const json& s, const std::string& sat) {
            Keys(s, sat, {"name", "id"});
            g.switches.push_back({String(s, sat, "name"), Id(s, sat, "id")});
        });
        // The first switch is the group's value until one is set, so an empty group would have no
        // starting value.
        if (g.switches.empty()) Fail(at + "/switches", "at least one switch");
        UniqueNamesAndIds(g.switches, at + "/switches");
        return g;
    }

    BankStateGroup StateGroup(const json& j, const std::string& at) const {
        Keys(j, at, {"name", "id", "states"});
        BankStateGroup g;
        g.name = String(j, at, "name");
        g.id = Id(j, at, "id");
        ForEach(j, at, "states", true, [&](const json& s, const std::string& sat) {
            Keys(s, sat, {"name", "id", "music", "effects"});
            // The values are matched to BankState's members by position, so this order has to
            // follow the struct. A volume that is left out becomes 1, which leaves its bus
            // unchanged.
            g.states.push_back({String(s, sat, "name"), Id(s, sat, "id"), Number(s, sat, "music", 1, 0, 1),
                                Number(s, sat, "effects", 1, 0, 1)});
        });
        if (g.states.empty()) Fail(at + "/states", "at least one state");
        UniqueNamesAndIds(g.states, at + "/states");
        return g;
    }

    BankParameter Parameter(const json& j, const std::string& at) const {
        Keys(j, at, {"name", "id", "min", "max", "value", "bus"});
        BankParameter p;
        p.name = String(j, at, "name");
        p.id = Id(j, at, "id");
        p.min = Number(j, at, "min", 0, -1e6, 1e6);
        p.max = Number(j, at, "max", 100, -1e6, 1e6);
        // Equal limits are refused too. A file that sets min to 100 and leaves out max fails here,
        // because max defaults to 100.
        if (!(p.max > p.min)) Fail(at + "/max", "a number above min");
        // Checked against the limits just read, so this has to come after them. Without a value
        // the parameter starts at max, which is full volume.
        p.value = Number(j, at, "value", p.max, p.min, p.max);
        p.bus = Bus(j, at);
        return p;
    }

    // Accepts sounds only; a container's name fails here.
    int SoundIndex(const json& j, const std::string& at) const {
        if (!j.is_string()) Fail(at, "a sound's name");
        int i = FindNamed(bank_.sounds, j.get_ref<const std::string&>());
        if (i < 0) Fail(at, "the name of a sound of this bank");
        return i;
    }

    BankContainer Container(const json& j, const std::string& at) const {
        Keys(j, at, {"name", "group", "cases", "fadeMs"});
        BankContainer c;
        c.name = String(j, at, "name");
        c.group = FindNamed(bank_.switchGroups, String(j, at, "group"));
        if (c.group < 0) Fail(at + "/group", "the name of a switch group of this bank");
        const auto& group = bank_.switchGroups[c.group];
        // Every switch starts as silence, so one that the cases leave out plays nothing. With the
        // switches grass, stone and water and a single case giving stone sound 4, the result is
        // -1, 4, -1.
        c.soundBySwitch.assign(group.switches.size(), -1);
        const json& cases = Need(j, at, "cases");
        if (!cases.is_object() || cases.empty())
            Fail(at + "/cases", "an object of switch name to sound name");
        for (auto it = cases.begin(); it != cases.end(); ++it) {
            // The position of the switch in its group is also its position in soundBySwitch.
            int s = FindNamed(group.switches, it.key());
            if (s < 0) Fail(at + "/cases/" + it.key(), "a switch of group " + group.name);
            c.soundBySwitch[s] = SoundIndex(*it, at + "/cases/" + it.key());
        }
        c.fadeMs = FadeMs(j, at);
        return c;
    }

    // Kept apart from Number because fractions are refused: even 250.0 fails, as it is parsed as a
    // floating-point value. A missing key means no fade.
    int FadeMs(const json& j, const std::string& at) const {
        auto it = j.find("fadeMs");
        if (it == j.end()) return 0;
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > kMaxFadeMs)
            Fail(at + "/fadeMs", "a whole number of milliseconds from 0 to 600000");
        return static_cast<int>(it->get<int64_t>());
    }

    // Reads the fields that all kinds share, then branches on the kind. Fields that do not apply
    // to the kind keep their defaults, -1 for an index and an empty list for sounds.
    BankAction Action(const json& j, const std::string& at) const {
        // This is the union of the keys of all kinds. A state key on a play action passes here and
        // is caught by the narrower check below.
        Keys(j, at, {"do", "sound", "sounds", "event", "group", "switch", "state", "fadeMs", "curve"});
        BankAction a;
        std::string kind = String(j, at, "do");
        a.fadeMs = FadeMs(j, at);
        // Without this key the action keeps the linear curve.
        if (auto it = j.find("curve"); it != j.end())
            if (!it->is_string() || !ParseFadeCurve(it->get_ref<const std::string&>(), a.curve))
                Fail(at + "/curve", "one of \"linear\", \"sine\", \"log\", \"exp\", \"scurve\"");
        // Allows the shared keys plus those of one kind, and names the kind in the error.
        auto only = [&](std::initializer_list<const char*> keys) {
            std::initializer_list<const char*> always = {"do", "fadeMs", "curve"};
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool ok = false;
                for (const char* k : always) ok = ok || it.key() == k;
                for (const char* k : keys) ok = ok || it.key() == k;
                if (!ok) Fail(at + "/" + it.key(), "no such key for \"" + kind + "\"");
            }
        };
        if (kind == "play") {
            only({"sound", "sounds"});
            a.type = BankActionType::Play;
            if (j.contains("sounds")) {
                if (j.contains("sound")) Fail(at + "/sounds", "either sound or sounds, not both");
                // These names are looked up among the sounds alone, so a container cannot be one
                // of the random choices.
                ForEach(j, at, "sounds", true, [&](const json& s, const std::string& sat) {
                    a.sounds.push_back(SoundIndex(s, sat));
                });
                if (a.sounds.empty()) Fail(at + "/sounds", "at least one sound");
            } else {
                const json& s = Need(j, at, "sound");
                // Containers are tried first, but the order does not affect the result, since no
                // sound shares a container's name. A value that is not a string skips this step
                // and is reported by SoundIndex.
                if (s.is_string()) a.container = FindNamed(bank_.containers, s.get_ref<const std::string&>());
                if (a.container < 0) a.sounds.push_back(SoundIndex(s, at + "/sound"));
            }
        } else if (kind == "stop" || kind == "pause" || kind == "resume") {
            only({"event"});
            a.type = kind == "stop"    ? BankActionType::Stop
                     : kind == "pause" ? BankActionType::Pause
                                       : BankActionType::Resume;
            // The list already holds the event being read, so an action may also name its own
            // event.
            a.event = FindNamed(bank_.events, String(j, at, "event"));
            if (a.event < 0) Fail(at + "/event", "the name of an event of this bank");
        } else if (kind == "setSwitch") {
            only({"group", "switch"});
            a.type = BankActionType::SetSwitch;
            a.group = FindNamed(bank_.switchGroups, String(j, at, "group"));
            if (a.group < 0) Fail(at + "/group", "the name of a switch group of this bank");
            // The value is an index within the group just found, so the group has to be checked
            // first.
            a.value = FindNamed(bank_.switchGroups[a.group].switches, String(j, at, "switch"));
            if (a.value < 0) Fail(at + "/switch", "a switch of group " + bank_.switchGroups[a.group].name);
        } else if (kind == "setState") {
            only({"group", "state"});
            a.type = BankActionType::SetState;
            a.group = FindNamed(bank_.stateGroups, String(j, at, "group"));
            if (a.group < 0) Fail(at + "/group", "the name of a state group of this bank");
            // Here group and value index stateGroups, while for SetSwitch they index switchGroups,
            // so they mean nothing without the action's type.
            a.value = FindNamed(bank_.stateGroups[a.group].states, String(j, at, "state"));
            if (a.value < 0) Fail(at + "/state", "a state of group " + bank_.stateGroups[a.group].name);
        } else {
            Fail(at + "/do", "one of \"play\", \"stop\", \"pause\", \"resume\", \"setSwitch\", \"setState\"");
        }
        return a;
    }

    std::string label_;
    std::filesystem::path root_;
    // Filled list by list, and searched by later parsing steps while it is still being built.
    SoundBank bank_;
};

}  // namespace

// The bank keeps its own copies of the strings it takes, so it does not depend on the JSON
// document, which is destroyed on return. Errors thrown while reading pass through to the caller.
SoundBank LoadSoundBank(const std::filesystem::path& file, const std::string& label,
                        const std::filesystem::path& assetsRoot) {
    json doc = ReadJsonFile(file, label);
    Reader reader(label, assetsRoot);
    SoundBank bank = reader.Read(doc);
    return bank;
}

}  // namespace eng
