/*
 * Edits a string from the platform's text input while the field is focused, and mirrors it into a
 * Text with a blinking caret. activateInputField() opens an edit and endEdit() closes it; clicks,
 * submit, deselection and keys lead to one or the other, and both switch text input to match.
 * Between them update() applies the frame's typing to the text, and applyTransition() draws the
 * result. Lengths and cuts count UTF-8 code points, not bytes, so a character is never split.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/ui/selectable_fields.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_traits.h"

namespace vexa {

namespace {
// UTF-8 bytes after the first of a code point have the form 10xxxxxx; the other bytes start one.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += continuation(c) ? 0 : 1;
    return n;
}

// Cuts where code point number count + 1 starts: for "aéb" and 2 that is byte 3, as é takes two
// bytes. Shorter text comes back whole.
std::string utf8Prefix(const std::string& s, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (!continuation(static_cast<unsigned char>(s[i])) && seen++ == count) return s.substr(0, i);
    return s;
}

// The trailing continuation bytes go first, then the byte that started the code point. Empty text
// stays empty.
void utf8PopBack(std::string& s) {
    while (!s.empty() && continuation(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}

void InputField::reflect(Fields<InputField>& f) {
    reflectSelectable(f);
    f("textComponent", &InputField::textComponent)("placeholder", &InputField::placeholder)("text", &InputField::text)(
        "characterLimit", &InputField::characterLimit)("caretBlinkRate", &InputField::caretBlinkRate)(
        "readOnly", &InputField::readOnly)("onValueChanged", &InputField::onValueChanged)(
        "onEndEdit", &InputField::onEndEdit);
}

void InputField::setText(const std::string& value) {
    text = characterLimit > 0 ? utf8Prefix(value, static_cast<size_t>(characterLimit)) : value;
    applyTransition();
}

void InputField::activateInputField() {
    if (focused_ || readOnly || !isActiveAndEnabled() || !isInteractable()) return;
    focused_ = true;
    // Kept for Escape, which puts this text back.
    before_ = text;
    // Restarting the blink here makes the caret visible as soon as editing starts.
    caretStart_ = engine().time().unscaledTime;
    if (InputService* input = engine().findModule<InputService>()) input->setTextInputActive(true);
    select();
}

void InputField::endEdit(bool restore) {
    if (!focused_) return;
    // Cleared before the callbacks run, so a handler that moves the selection and gets back here
    // through onDeselect() returns at once instead of ending the edit twice.
    focused_ = false;
    endedFrame_ = engine().time().frameCount;
    if (InputService* input = engine().findModule<InputService>()) input->setTextInputActive(false);
    // An edit that changed nothing reports no value change on Escape, only its end.
    if (restore && text != before_) {
        text = before_;
        onValueChanged.invoke(text);
    }
    onEndEdit.invoke(text);
}

void InputField::deactivateInputField() { endEdit(false); }

// Appends whole code points, skipping control characters, until the limit is reached. With a limit
// of 5 and 3 characters present, "abc" adds "ab". However many are added, onValueChanged runs
// once.
void InputField::type(const std::string& utf8) {
    std::string added;
    size_t length = utf8Length(text);
    for (size_t i = 0; i < utf8.size();) {
        size_t n = 1;
        while (i + n < utf8.size() && continuation(static_cast<unsigned char>(utf8[i + n]))) ++n;
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const bool control = c < 0x20 || c == 0x7F;
        if (!control) {
            if (characterLimit > 0 && length >= static_cast<size_t>(characterLimit)) break;
            added.append(utf8, i, n);
            ++length;
        }
        i += n;
    }
    if (added.empty()) return;
    text += added;
    onValueChanged.invoke(text);
}

void InputField::update() {
    if (!focused_) return;
    const InputService* input = engine().findModule<InputService>();
    if (!input) return;
    // Typing comes before the ending keys, so characters that arrive in the same frame as Return
    // still belong to the edit.
    if (!input->textInput().empty()) type(input->textInput());
    if (input->getKeyDown(KeyCode::Backspace) && !text.empty()) {
        utf8PopBack(text);
        onValueChanged.invoke(text);
    }
    if (input->getKeyDown(KeyCode::Return) || input->getKeyDown(KeyCode::KeypadEnter)) endEdit(false);
    else if (input->getKeyDown(KeyCode::Escape)) endEdit(true);
}

// Drops the edit without onEndEdit and keeps what was typed so far. Text input must still be
// switched off here, since update() no longer does it for an unfocused field.
void InputField::onDisable() {
    if (focused_) {
        focused_ = false;
        if (InputService* input = engine().findModule<InputService>()) input->setTextInputActive(false);
    }
    Selectable::onDisable();
}

bool InputField::capturesKeyboard() const { return focused_ || endedFrame_ == engine().time().frameCount; }

void InputField::onPointerClick(const PointerEventData&) { activateInputField(); }

void InputField::onSubmit() {
    // The Return that ended an edit is not also a new start.
    if (!focused_ && endedFrame_ != engine().time().frameCount) activateInputField();
}

void InputField::onDeselect() { endEdit(false); }

void InputField::applyTransition() {
    Selectable::applyTransition();
    if (textComponent) {
        // Typed tags such as <color=red> must show as they are.
        textComponent->richText = false;
        std::string shown = text;
        if (focused_) {
            // The caret shows in the first half of each period: at 0.85 blinks a second, about
            // 0.59 s on and 0.59 s off. The floor of 0.01 keeps the caret blinking, slowly, for a
            // zero or negative rate.
            const double t = (engine().time().unscaledTime - caretStart_) * std::max(caretBlinkRate, 0.01f);
            if (t - std::floor(t) < 0.5) shown += "|";
        }
        if (textComponent->text != shown) textComponent->text = shown;
    }
    if (placeholder) {
        const bool show = text.empty() && !focused_;
        if (placeholder->activeSelf() != show) placeholder->setActive(show);
    }
}

} // namespace vexa
