// Faults in data files name the file, the place in it and what was expected there.
#include "platform/assets/asset_test_fixture.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Holds bare pointers, so any string built at run time must outlive the case that points to it.
struct ErrorCase {
    const char* load;      // scene file, or inline JSON when it starts with '{' or '['
    const char* file;      // named by the error
    const char* place;     // JSON pointer or line and column
    const char* expected;  // the start of what was expected
};

class DataFileErrors : public AssetsTest {
protected:
    void check(const ErrorCase& c) {
        SCOPED_TRACE(c.load);
        const std::string what = c.load;
        const DataFileError e = errorFrom([&] {
            // The first character decides how the case is loaded. Inline text is read under the
            // name "inline.json", which is why those cases expect that file.
            if (what[0] == '{' || what[0] == '[') loadText(what);
            else load(what);
        });
        // If nothing was thrown, `errorFrom` has already failed the test and returns an error with
        // empty texts, so these comparisons fail as well.
        EXPECT_EQ(e.file(), c.file);
        EXPECT_EQ(e.place(), c.place);
        // Only the start is compared, so a case can leave out wording it does not want to pin,
        // such as what follows "valid JSON (". The whole text is printed on failure.
        EXPECT_EQ(e.expected().substr(0, std::string(c.expected).size()), c.expected) << e.expected();
    }
};

// Scene text around one component's fields.
std::string probe(const std::string& fields) {
    // With `"flag": 1` this gives one object A with one Probe, so faults land at
    // /objects/0/components/0/flag. `fields` must not be empty, or the comma before it would leave
    // invalid JSON.
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", )" + fields + "}]}]}";
}

} // namespace

TEST_F(DataFileErrors, FromFiles) {
    // The second column differs from the first where the fault lies in another file. Loading
    // loop_a.json blames loop_b.json, whose template closes the loop, and bad_template.json passes
    // on the fault of the file it builds on. A missing prefab or asset is blamed on the field that
    // names it, while a missing scene file is blamed itself, with an empty place. The number in
    // huge_int.json is 2^64 - 1, which would turn into -1 if it were cut down to an int unchecked.
    const ErrorCase cases[] = {
        {"errors/unknown_component.json", "errors/unknown_component.json", "/objects/0/components/1/type",
         "a known component type (no component 'Rocket')"},
        {"errors/unknown_field.json", "errors/unknown_field.json", "/objects/0/children/0/components/0/sped",
         "a field of Probe (no field 'sped')"},
        {"errors/wrong_type.json", "errors/wrong_type.json", "/objects/0/components/0/speed",
         "a number, got a string"},
        {"errors/out_of_range.json", "errors/out_of_range.json", "/objects/0/components/0/small",
         "a whole number from -128 to 127, got 300"},
        {"errors/huge_int.json", "errors/huge_int.json", "/objects/0/components/0/count",
         "a whole number from -2147483648 to 2147483647, got 18446744073709551615"},
        {"errors/dangling.json", "errors/dangling.json", "/objects/0/components/0/target",
         "an object path in this file (no object 'Track/Nobody')"},
        {"errors/missing_component_ref.json", "errors/missing_component_ref.json", "/objects/0/components/0/peer",
         "an object with a Probe ('Track' has none)"},
        {"errors/nowhere.json", "errors/nowhere.json", "", "a readable file"},
        {"errors/missing_prefab.json", "errors/missing_prefab.json", "/objects/1/prefab",
         "an existing file (cannot open 'prefabs/nowhere.json')"},
        {"errors/missing_asset.json", "errors/missing_asset.json", "/objects/0/components/0/table",
         "an existing file (cannot open 'data/nowhere.json')"},
        {"errors/bad_json.json", "errors/bad_json.json", "line 3, column 20", "valid JSON ("},
        {"errors/loop_a.json", "errors/loop_b.json", "/template",
         "a template chain without loops (errors/loop_a.json -> errors/loop_b.json -> errors/loop_a.json)"},
        {"errors/bad_template.json", "errors/unknown_field.json", "/objects/0/children/0/components/0/sped",
         "a field of Probe"},
        {"errors/unknown_asset.json", "data/unknown_type.json", "/type",
         "a known data asset type (no type 'NoSuchTable')"},
        {"errors/wrong_asset.json", "errors/wrong_asset.json", "/objects/0/components/0/table",
         "a GripTable data asset ('data/laps.json' holds a LapTable)"},
        {"errors/broken_prefab.json", "errors/broken_prefab_file.json", "/children/0/components/0/type",
         "a known component type (no component 'Rocket')"},
        {"errors/set_on_plain.json", "errors/set_on_plain.json", "/objects/0/set", "\"set\" only on prefab instances"},
        {"errors/bad_set.json", "errors/bad_set.json", "/set/Car:Probe.speed", "a number, got a string"},
    };
    for (const auto& c : cases) check(c);
}

TEST_F(DataFileErrors, FromText) {
    // These strings are named locals because the cases keep only their `c_str()` pointers; a
    // temporary would be gone before `check` reads it.
    const std::string laps = probe(R"("laps": [1, "x"])");
    const std::string offset = probe(R"("offset": [1, 2])");
    const std::string gear = probe(R"("gear": {"ratioo": 1})");
    // The first gear is empty and valid, so the error has to carry index 1. 1.5 is a number but
    // not a whole one, and must be refused rather than rounded.
    const std::string gears = probe(R"("gears": [{}, {"teeth": 1.5}])");
    const std::string tint = probe(R"("tint": "#12345")");
    // Two numbers fit neither accepted form, three Euler angles or four quaternion parts.
    const std::string turn = probe(R"("turn": [1, 2])");
    const std::string flag = probe(R"("flag": 1)");
    // 1e300 is a valid JSON number and fits a double, but lies beyond the largest float, about
    // 3.4e38.
    const std::string huge = probe(R"("speed": 1e300)");
    const std::string level = probe(R"("level": -1)");
    const std::string curve = probe(R"("curve": [[0, 1, 2]])");
    // The path steps out of the assets folder and straight back in, and is refused all the same.
    const std::string outside = probe(R"("table": "../assets/data/grip.json")");
    const std::string absolute = probe(R"("spawn": "/etc/hostname")");
    // Layer 4294967297 is 2^32 + 1 and would pass as layer 1 if it were cut to 32 bits before the
    // range check. In places, a slash within a key is written ~1 as JSON pointers require, so the
    // key "A/B:Probe.speed" is reported as /set/A~1B:Probe.speed. A fault in the document as a
    // whole, such as a list at the top, has the place "/".
    const ErrorCase cases[] = {
        {laps.c_str(), "inline.json", "/objects/0/components/0/laps/1", "a whole number, got a string"},
        {offset.c_str(), "inline.json", "/objects/0/components/0/offset", "a list of 3 numbers, got 2"},
        {gear.c_str(), "inline.json", "/objects/0/components/0/gear/ratioo", "a field of this entry"},
        {gears.c_str(), "inline.json", "/objects/0/components/0/gears/1/teeth", "a whole number, got a number with"},
        {tint.c_str(), "inline.json", "/objects/0/components/0/tint", "a colour"},
        {turn.c_str(), "inline.json", "/objects/0/components/0/turn", "three Euler angles or four quaternion numbers"},
        {flag.c_str(), "inline.json", "/objects/0/components/0/flag", "true or false, got a whole number"},
        {huge.c_str(), "inline.json", "/objects/0/components/0/speed", "a number in range"},
        {level.c_str(), "inline.json", "/objects/0/components/0/level", "a whole number from 0 to 255, got -1"},
        {curve.c_str(), "inline.json", "/objects/0/components/0/curve/0", "a curve key"},
        {outside.c_str(), "inline.json", "/objects/0/components/0/table", "a file inside the assets folder"},
        {absolute.c_str(), "inline.json", "/objects/0/components/0/spawn", "a file inside the assets folder"},
        {R"({"objects": [{"name": "A", "posiiton": [1, 2, 3]}]})", "inline.json", "/objects/0/posiiton",
         "one of name,"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "inline.json", "/objects/0/layer", "a layer number 0-31"},
        {R"({"objects": [{"name": "A", "layer": 4294967297}]})", "inline.json", "/objects/0/layer",
         "a layer number 0-31"},
        {R"({"objects": [{"name": "A", "layer": "Water"}]})", "inline.json", "/objects/0/layer", "a layer number"},
        {R"({"objects": [{"name": "A", "active": "yes"}]})", "inline.json", "/objects/0/active", "true or false"},
        {R"({"objects": [{"name": 7}]})", "inline.json", "/objects/0/name", "a string"},
        {R"({"objects": [{"name": "A", "children": {}}]})", "inline.json", "/objects/0/children", "a list of objects"},
        {R"({"objects": [{"name": "A", "components": ["Probe"]}]})", "inline.json", "/objects/0/components/0",
         "a component object"},
        {R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})", "inline.json",
         "/objects/0/components/0/type", "the component's type name"},
        {R"({"objects": [{"name": "A", "prefab": 3}]})", "inline.json", "/objects/0/prefab", "a prefab file name"},
        {R"({"objects": [{"name": "A"}], "set": {"Nobody:Probe.speed": 1}})", "inline.json",
         "/set/Nobody:Probe.speed", "an object path in this file (no object 'Nobody')"},
        {R"({"objects": [{"name": "A"}], "set": {"A.speed": 1}})", "inline.json", "/set/A.speed",
         "a key \"Object:Component.field\""},
        {R"({"objects": [{"name": "A"}], "set": {"A:Probe.speed": 1}})", "inline.json", "/set/A:Probe.speed",
         "a component 'Probe' on 'A'"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}]}], "set": {"A/B:Probe.speed": 1}})",
         "inline.json", "/set/A~1B:Probe.speed", "a component 'Probe' on 'A/B'"},
        {R"({"objects": {}})", "inline.json", "/objects", "a list of objects"},
        {R"({"objetcs": []})", "inline.json", "/objetcs", "one of template,"},
        {R"({"template": 3})", "inline.json", "/template", "a scene file name"},
        {R"({"template": "errors/nowhere.json"})", "inline.json", "/template",
         "an existing file (cannot open 'errors/nowhere.json')"},
        {R"([1, 2])", "inline.json", "/", "a scene as an object, got a list"},
    };
    for (const auto& c : cases) check(c);
}

// The field is set on the component at /objects/0/components/0, but the error must point at the
// "set" key, since that is where the wrong name is written.
TEST_F(DataFileErrors, SetNamesTheFieldItSets) {
    const std::string text = R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}],
                                "set": {"A:Probe.sped": 1}})";
    check({text.c_str(), "inline.json", "/set/A:Probe.sped", "a field of Probe (no field 'sped')"});
}

TEST_F(DataFileErrors, MessageIsOneLine) {
    const DataFileError e = errorFrom([&] { load("errors/wrong_type.json"); });
    // Pins the whole layout of the message: file, place and expectation, joined by colons.
    EXPECT_STREQ(e.what(), "errors/wrong_type.json: /objects/0/components/0/speed: expected a number, got a string");
    const DataFileError json = errorFrom([&] { load("errors/bad_json.json"); });
    // For invalid JSON the message goes on with details in brackets, and these too must not break
    // the line.
    EXPECT_EQ(std::string(json.what()).find('\n'), std::string::npos);
}

// Deep nesting must end in an ordinary data file error, not in running out of stack.
TEST_F(DataFileErrors, HierarchiesHaveADepthLimit) {
    std::string text = R"({"objects": [)";
    // Each round opens one object and its list of children, and the next loop closes both, giving
    // 300 levels. The last "]}" closes the outer list and the document, so the text is valid JSON
    // and only its depth is at fault.
    for (int i = 0; i < 300; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < 300; ++i) text += "]}";
    text += "]}";
    const DataFileError e = errorFrom([&] { loadText(text); });
    EXPECT_EQ(e.file(), "inline.json");
    // Compares just the 20 characters before the number, so the limit can change without touching
    // this test as long as it stays below 300.
    EXPECT_EQ(e.expected().substr(0, 20), "a hierarchy at most ");
    // A refused file leaves no half-built objects behind in the scene.
    EXPECT_TRUE(scene().rootObjects().empty());
}

// Loads assets directly, with no scene field in between. A wrong type or a missing file is
// therefore blamed on the asset file itself, where the scene cases above blame the field that
// names it.
TEST_F(DataFileErrors, DataAssetFiles) {
    const DataFileError unknown = errorFrom([&] { store.loadAsset<GripTable>("data/unknown_type.json"); });
    EXPECT_EQ(unknown.file(), "data/unknown_type.json");
    EXPECT_EQ(unknown.place(), "/type");
    const DataFileError wrong = errorFrom([&] { store.loadAsset<GripTable>("data/laps.json"); });
    EXPECT_EQ(wrong.file(), "data/laps.json");
    EXPECT_EQ(wrong.place(), "/type");
    EXPECT_EQ(wrong.expected(), "a GripTable data asset, got a LapTable");
    // The same file read as its own type still works, and is cached.
    EXPECT_EQ(store.loadAsset<LapTable>("data/laps.json")->laps, 5);
    // Compares the pointers, not the contents: both calls have to return the same object.
    EXPECT_EQ(store.loadAsset<LapTable>("data/laps.json"), store.loadAsset<LapTable>("data/laps.json"));
    const DataFileError missing = errorFrom([&] { store.loadAsset<GripTable>("data/nowhere.json"); });
    EXPECT_EQ(missing.file(), "data/nowhere.json");
    EXPECT_EQ(missing.place(), "");
}
