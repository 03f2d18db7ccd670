/*
 * Binds an action to its node; each start raises runs_, so composites notice restarts.
 */
#include "engine/actions/Action.h"

namespace quill {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
    ++runs_;
}

void Action::stop() {
    target_ = nullptr;
}

}  // namespace quill
