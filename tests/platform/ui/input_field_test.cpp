// Input fields: UTF-8 typing, the character limit, backspace and the end of an edit.
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui_widget_rig.h"

using namespace vexa;
using vexa_test::WidgetRig;

namespace {

// Drives one input field with simulated clicks, keys and typed text, then checks its text, its
// label and the events it raises. The rig listens to both events from the start, so changes and
// ends hold the reported strings in order. Typing goes through the device and reaches the field
// when a frame runs, and only while the field has focus.
struct FieldRig : WidgetRig {
    InputField& field = add<InputField>("Name", 640, 360, 300, 50);
    Text& label = vexa_test::addRect(engine, field.gameObject(), "Text", {}).addComponent<Text>();
    std::vector<std::string> changes, ends;
    FieldRig() {
        field.textComponent = &label;
        field.onValueChanged.addListener([this](const std::string& s) { changes.push_back(s); });
        field.onEndEdit.addListener([this](const std::string& s) { ends.push_back(s); });
        frames();
    }
    void type(const std::string& s) {
        device.typeText(s);
        frames();
    }
};

TEST(InputField, TakesUtf8AndStopsAtItsLimit) {
    FieldRig r;
    r.field.characterLimit = 5;
    r.click(640, 360);
    ASSERT_TRUE(r.field.isFocused());
    EXPECT_TRUE(r.input.textInputActive());
    r.type("Şğ");
    r.type("ıİçêß"); // only three more fit
    EXPECT_EQ(r.field.text, "Şğıİç");
    // The limit counts characters, not bytes: these five take two bytes each, so a limit of five
    // bytes would have stopped after two.
    EXPECT_EQ(utf8Length(r.field.text), 5u);
    r.tap(KeyCode::Backspace);
    EXPECT_EQ(r.field.text, "Şğıİ");
    r.type("\tü\n"); // control characters are not text
    EXPECT_EQ(r.field.text, "Şğıİü");
    // One entry per change, not per letter: the six letters typed together are reported once,
    // already cut.
    EXPECT_EQ(r.changes, (std::vector<std::string>{"Şğ", "Şğıİç", "Şğıİ", "Şğıİü"}));
    r.tap(KeyCode::Return);
    EXPECT_FALSE(r.field.isFocused());
    EXPECT_FALSE(r.input.textInputActive());
    EXPECT_EQ(r.ends, std::vector<std::string>{"Şğıİü"});
    EXPECT_EQ(r.label.text, "Şğıİü");
    r.type("x"); // not editing: nothing typed lands
    EXPECT_EQ(r.field.text, "Şğıİü");
}

TEST(InputField, EditingHoldsTheKeysAndEscapeRestores) {
    FieldRig r;
    r.add("Right", 1000, 360);
    r.field.setText("Ana");
    r.field.select();
    r.tap(KeyCode::Return); // submit starts the edit
    ASSERT_TRUE(r.field.isFocused());
    r.type("d");
    r.tap(KeyCode::RightArrow); // an arrow while typing does not navigate
    EXPECT_EQ(r.selectedName(), "Name");
    r.tap(KeyCode::Escape);
    EXPECT_EQ(r.field.text, "Ana");
    // Escape drops the typed d, and onEndEdit still fires, with the restored text.
    EXPECT_EQ(r.ends, std::vector<std::string>{"Ana"});
    EXPECT_EQ(r.selectedName(), "Name");
    r.tap(KeyCode::RightArrow);
    EXPECT_EQ(r.selectedName(), "Right");
}

TEST(InputField, SetTextFromCodeIsCutToTheLimitQuietly) {
    FieldRig r;
    r.field.characterLimit = 3;
    r.field.setText("Müller");
    EXPECT_EQ(r.field.text, "Mül");
    // Only edits by the user are announced; setText cuts and stores without calling
    // onValueChanged.
    EXPECT_TRUE(r.changes.empty());
}

} // namespace
