// The registry keeps one name per type and one type per name.
#include <gtest/gtest.h>

#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"

using namespace vexa;

namespace {

class Left : public Component {
public:
    int a = 0;
    static void reflect(Fields<Left>& f) { f("a", &Left::a); }
};
class Right : public Component {
public:
    std::string b;
    static void reflect(Fields<Right>& f) { f("b", &Right::b); }
};
// Has no `reflect` at all, yet can still be registered.
class Plain : public Component {};

} // namespace

// The registry is global and keeps its entries after the test, so the names carry a prefix that no
// other test uses. The steps take both directions in turn: one type under a new name, then one
// name given to a new type.
TEST(ComponentRegistry, RegisteringAgainReplaces) {
    auto& r = ComponentRegistry::global();
    r.add<Left>("RegistryTestA");
    r.add<Left>("RegistryTestB");  // renamed
    EXPECT_EQ(r.byName("RegistryTestA"), nullptr);
    ASSERT_NE(r.byType(typeid(Left)), nullptr);
    EXPECT_EQ(r.byType(typeid(Left))->name, "RegistryTestB");

    r.add<Right>("RegistryTestB");  // the name moves to another type
    ASSERT_NE(r.byName("RegistryTestB"), nullptr);
    EXPECT_EQ(r.byName("RegistryTestB")->type, std::type_index(typeid(Right)));
    EXPECT_EQ(r.byType(typeid(Left)), nullptr);  // never Right's entry for a Left
    // Right's only field is `b`, so a list still holding Left's `a` would show that the old entry
    // was not fully replaced.
    EXPECT_EQ(r.byType(typeid(Right))->fieldNames(), std::vector<std::string>{"b"});
}

TEST(ComponentRegistry, TypesWithoutFieldsTakeNone) {
    auto& r = ComponentRegistry::global();
    r.add<Plain>("RegistryTestPlain");
    const TypeEntry* e = r.byName("RegistryTestPlain");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->fieldNames().empty());
    Plain p;
    ReadContext ctx;
    ctx.file = "x.json";
    // "type" and "enabled" are accepted even by a component without fields, so this call must not
    // throw.
    e->read(&p, nlohmann::json::parse(R"({"type": "RegistryTestPlain", "enabled": true})"), ctx, "/c");
    try {
        e->read(&p, nlohmann::json::parse(R"({"speed": 1})"), ctx, "/c");
        ADD_FAILURE() << "no error";
    } catch (const DataFileError& err) {
        // The place is the starting pointer passed in, "/c", with the offending key added.
        EXPECT_EQ(err.place(), "/c/speed");
        EXPECT_EQ(err.expected(), "a field of RegistryTestPlain (no field 'speed')");
    }
}
