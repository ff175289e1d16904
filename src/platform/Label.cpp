/*
 * Parses the text only when it changes; the zero-version test always lets the constructor's first
 * call through.
 */
#include "platform/Label.h"

Label::Label(std::string name, std::string text) : Node(std::move(name)) { SetText(std::move(text)); }

Label& Label::SetText(std::string text) {
    if (text == text_ && version_ != 0) return *this;
    runs_ = RichText::Parse(text);
    text_ = std::move(text);
    ++version_;
    return *this;
}
