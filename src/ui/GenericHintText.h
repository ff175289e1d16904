#pragma once

class Label;
class Node;

// A labelled press-and-hold hint: holding the target shows the hint, letting go (or sliding
// off) hides it again. A hint with nothing to say stays hidden, so a card can leave its label
// empty when there is no explanation to give.
//
// The widget does not own its parts: the screen builds the target, the hint and its label and
// keeps this beside them.
class GenericHintText {
public:
    GenericHintText(Node& target, Node& hint, Label& hintText);
    GenericHintText(const GenericHintText&) = delete;
    GenericHintText& operator=(const GenericHintText&) = delete;

    // Shows the hint only when its label has text; hides it otherwise.
    void ToggleHintText(bool shown);

    Node& target;
    Node& hint;
    Label& hintText;
};
