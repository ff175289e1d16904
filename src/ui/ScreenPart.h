#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/GameError.h"
#include "platform/Node.h"

// The root of a manager's screen parts. The parts are made together with their manager, so
// every operation can rely on them, and are hung into the scene once by the manager's Build.
// Until then the manager owns them; afterwards the scene does, and this keeps a reference.
template <class T = Node>
class ScreenPart {
public:
    explicit ScreenPart(std::string name) : owned_(std::make_unique<T>(std::move(name))), node_(owned_.get()) {}

    T& operator*() const { return *node_; }
    T* operator->() const { return node_; }
    T& Get() const { return *node_; }

    // Moves the parts under `parent` (drawn above its earlier children). Only once.
    void AttachTo(Node& parent) {
        if (!owned_) throw GameError("Screen part placed twice: " + node_->Name());
        parent.AddChild(std::move(owned_));
    }
    bool IsAttached() const { return owned_ == nullptr; }

private:
    std::unique_ptr<T> owned_;
    T* node_;
};
