/*
 * Feeds the scene loader 3000 generated documents and checks that each one loads or is refused
 * with a DataError that names a file and an expectation. RandomValue builds documents from
 * nothing, Mutate damages the ones in kSeeds, and both draw on kTokens so that words the loader
 * knows turn up often. One generator, one scene and one set of assets serve the whole run, so each
 * load meets the scene that earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectLoader.h"
#include "tests/engine/data/DataTestTypes.h"

using namespace eng;
using namespace datatest;

namespace {

// Pieces that reach deep into the loader when they land in the right place.
const char* const kTokens[] = {"\"name\"",
                               "\"components\"",
                               "\"children\"",
                               "\"type\"",
                               "\"DataTestMover\"",
                               "\"DataTestBase\"",
                               "\"OnHit\"",
                               "\"target\"",
                               "\"call\"",
                               "\"args\"",
                               "\"Shake\"",
                               "\"Set\"",
                               "\"SetMode\"",
                               "\"@Stats\"",
                               "\"@Chan\"",
                               "\"/A\"",
                               "\"/A/B#DataTestMover\"",
                               "\"#DataTestMover\"",
                               "\"./A\"",
                               "\".\"",
                               "\"fast\"",
                               "\"Peer\"",
                               "\"Target\"",
                               "\"Stats\"",
                               "\"Channels\"",
                               "\"Mode\"",
                               "\"Count\"",
                               "\"Speed\"",
                               "\"layer\"",
                               "\"include\"",
                               "\"objects\"",
                               "\"scale\"",
                               "\"surviveSceneLoad\"",
                               "\"enabled\"",
                               "1e999",
                               "-1",
                               "4294967296",
                               "0.5",
                               "true",
                               "null",
                               "[]",
                               "{}",
                               "[1, 2]",
                               "\"\"",
                               "\"\\u0000\"",
                               "\"\xff\"",
                               ",",
                               ":",
                               "[",
                               "]",
                               "{",
                               "}"};

// The first seed needs the assets from WriteBaseAssets for its "@" names. The second adds a root
// that survives loads and gives SetMode its enum as the number 1 rather than by name.
const std::string kSeeds[] = {
    R"({"objects": [{"name": "A", "layer": 3, "position": [1, 2, 3], "components": [{"type": "DataTestMover",
        "Speed": 2.5, "Count": 4, "Mode": "fast", "Peer": "/A/B#DataTestMover", "Target": "/A/B", "Stats": "@Stats",
        "Channels": ["@Chan", "@Other"], "OnHit": [{"target": "#DataTestMover", "call": "Shake", "args": [1, 2]},
        {"target": "@Stats", "call": "AddCoins", "args": [1]}, {"target": "/A/B", "call": "SetActive", "args": [true]}]}],
        "children": [{"name": "B", "active": false, "components": [{"type": "DataTestMover", "enabled": false}]}]}]})",
    R"({"objects": [{"name": "K", "surviveSceneLoad": true}, {"name": "L", "components": [{"type": "DataTestMover",
        "OnHit": [{"target": "/K", "call": "SetActive", "args": [false]}, {"target": "#DataTestBase", "call": "Ping"},
        {"target": "/L#DataTestMover", "call": "SetMode", "args": [1]}]}]}], "include": []})",
};

// Depth grows by one for each list or object entered. From depth 5 only cases 0 to 3 can be
// picked, and none of them recurses, so the recursion ends. At smaller depths 5 and 6 both fall to
// the default, making objects twice as likely as lists. The result need not be valid JSON, because
// case 0 can return a lone bracket or comma.
std::string RandomValue(std::mt19937& rng, int depth) {
    std::uniform_int_distribution<int> pick(0, depth > 4 ? 3 : 6);
    switch (pick(rng)) {
        case 0:
            return kTokens[rng() % std::size(kTokens)];
        case 1:
            return std::to_string(static_cast<int>(rng() % 2000) - 1000);
        case 2:
            return (rng() % 2) ? "true" : "false";
        case 3:
            return "\"" + std::string(1 + rng() % 4, static_cast<char>('A' + rng() % 26)) + "\"";
        case 4: {
            std::string s = "[";
            for (unsigned n = rng() % 4, i = 0; i < n; ++i) s += (i ? "," : "") + RandomValue(rng, depth + 1);
            return s + "]";
        }
        default: {
            std::string s = "{";
            // The first 34 tokens are the quoted words, from "name" to "enabled", and so can stand
            // as keys; 1e999 at index 34 is the first that cannot. A token added among the quoted
            // ones has to raise this 34 and the one in Mutate.
            for (unsigned n = rng() % 4, i = 0; i < n; ++i)
                s += std::string(i ? "," : "") + kTokens[rng() % 34] + ":" + RandomValue(rng, depth + 1);
            return s + "}";
        }
    }
}

// Makes one to four edits, each on the result of the one before. An erase can empty the document,
// and the loop then stops, because rng() % doc.size() would divide by zero.
std::string Mutate(std::string doc, std::mt19937& rng) {
    for (unsigned n = 1 + rng() % 4; n > 0 && !doc.empty(); --n) {
        size_t at = rng() % doc.size();
        switch (rng() % 5) {
            case 0:
                doc[at] = static_cast<char>(rng() % 256);
                break;
            case 1:
                doc.erase(at, 1 + rng() % 12);
                break;
            case 2:
                doc.insert(at, kTokens[rng() % std::size(kTokens)]);
                break;
            case 3:
                doc.insert(at, doc.substr(rng() % doc.size(), 1 + rng() % 40));
                break;
            default: {
                // Swap a quoted token for another one, keeping the document mostly well formed.
                size_t q = doc.find('"', at);
                // With at = 2 in "name": "A" the first quote found is the one closing name, at 5,
                // and the next opens A, at 8, so the span replaced is the punctuation between
                // them.
                size_t e = q == std::string::npos ? q : doc.find('"', q + 1);
                if (e != std::string::npos) doc.replace(q, e - q + 1, kTokens[rng() % 34]);
            }
        }
    }
    return doc;
}

TEST(LoaderFuzz, RandomAndMutatedScenesLoadOrStopWithOneDataError) {
    DataDir dir;
    dir.WriteBaseAssets();
    AssetDatabase assets;
    ProjectLoader::LoadAssets(dir.path(), assets);
    Scene scene;
    // A fixed seed repeats the same documents from run to run, so a failure can be reproduced.
    // uniform_int_distribution may differ between standard libraries, and so may the documents.
    std::mt19937 rng(20240611u);
    const auto file = dir.path() / "scenes/fuzz.json";
    int loaded = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string doc;
        // A quarter of the documents are random contents of an objects list, a quarter are wholly
        // random and half are mutated seeds.
        if (i % 4 == 0)
            doc = "{\"objects\": [" + RandomValue(rng, 0) + "]}";
        else if (i % 4 == 1)
            doc = RandomValue(rng, 0);
        else
            doc = Mutate(kSeeds[rng() % std::size(kSeeds)], rng);
        dir.Write("scenes/fuzz.json", doc);
        try {
            ProjectLoader::LoadScene(file, scene, assets);
            ++loaded;
            // A loaded scene is usable: its responses can be fired.
            std::vector<DataTestMover*> movers;
            scene.FindObjectsOfType(movers, true);
            for (auto* m : movers) m->OnHit.Invoke();
        } catch (const DataError& e) {
            ++refused;
            ASSERT_FALSE(e.file().empty()) << doc;
            ASSERT_FALSE(e.expected().empty()) << doc;
        }
    }
    // loaded is raised before the responses fire, so a DataError thrown by Invoke would count the
    // same document twice and break this sum.
    EXPECT_EQ(loaded + refused, 3000);
    EXPECT_GT(loaded, 0);  // the mutations are not all fatal, so the successful path was exercised
    EXPECT_GT(refused, 0);
}

}  // namespace
