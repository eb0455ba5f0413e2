#pragma once
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vexa {

class Text;

// A line of text the player types. A click, a finger or submit on the
// selected field starts editing: the platform's text input is switched on
// (so every keyboard layout and IME works), typed characters are appended up
// to characterLimit code points (0: no limit), Backspace removes the last
// one, and a blinking caret shows. Return ends the edit, Escape ends it with
// the text it had when editing began, and so does moving the selection
// away. While editing, the event system sends no move, submit or cancel.
//
// onValueChanged runs on every change the player makes, onEndEdit when an
// edit ends; setText() from code runs neither (and is cut to the limit).
class InputField : public Selectable {
public:
    static void reflect(Fields<InputField>& f);
    Text* textComponent = nullptr; // shows the text (plain, never rich text)
    GameObject* placeholder = nullptr; // shown while the text is empty and not being edited
    std::string text;
    int characterLimit = 0;
    float caretBlinkRate = 0.85f; // blinks per second
    bool readOnly = false;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    void update() override;
    void onDisable() override;

    void setText(const std::string& value);
    bool isFocused() const { return focused_; }
    void activateInputField();
    void deactivateInputField(); // ends the edit, running onEndEdit

    void onPointerClick(const PointerEventData&) override;
    void onSubmit() override;
    void onDeselect() override;
    // Also in the frame an edit ended, so its Return or Escape is not a submit or a cancel too.
    bool capturesKeyboard() const override;
    void applyTransition() override;

private:
    void type(const std::string& utf8);
    void endEdit(bool restore);

    bool focused_ = false;
    std::string before_; // the text when editing began
    double caretStart_ = 0;
    int64_t endedFrame_ = -1;
};

// UTF-8 helpers for text fields.
size_t utf8Length(const std::string& s);                    // code points
std::string utf8Prefix(const std::string& s, size_t count); // the first `count` code points
void utf8PopBack(std::string& s);                           // drops the last code point

} // namespace vexa
