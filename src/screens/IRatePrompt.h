#pragma once
// The store-rating prompt as the tutorial reaches it: the prompt's screen implements it.

namespace lb {

class IRatePrompt {
public:
    virtual ~IRatePrompt() = default;
    /// Shows the rating popup.
    virtual void OpenPopUp() = 0;
};

} // namespace lb
