/*
 * Walks the nodes under a root in draw order and lets each one that is a DialogState write its own
 * JSON entry.
 */
#include "game/app/DialogList.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/Scene.h"
#include "game/playui/DialogState.h"

nlohmann::json DialogList::collect(quill::Node* root) {
    // Created as an array so that a screen without dialogs gives [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (quill::Node* node : quill::nodesInDrawOrder(root)) {
        if (const auto* dialog = dynamic_cast<const DialogState*>(node)) {
            nlohmann::json entry = nlohmann::json::object();
            dialog->writeDialogState(entry);
            list.push_back(std::move(entry));
        }
    }
    return list;
}

void DialogList::writeState(nlohmann::json& out) {
    out["dialogs"] = collect(quill::Director::getInstance()->getRunningScene());
}
