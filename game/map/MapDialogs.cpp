/*
 * Gives MapTopBar the functions that create its dialogs, so each dialog is built only when the bar
 * calls for it.
 */
#include "game/map/MapDialogs.h"

#include "game/map/MapTopBar.h"
#include "game/map/UIAllStarLayer.h"
#include "game/shops/UIPetShopLayer.h"
#include "game/shops/UIPropsLayer.h"

using namespace quill;

void registerMapDialogs() {
    MapTopBar::setPropsShopFactory([]() -> Ref<Node> { return UIPropsLayer::create(); });
    MapTopBar::setPetShopFactory([]() -> Ref<Node> { return UIPetShopLayer::create(); });
    MapTopBar::setStarDialogFactory([](int kind, int stars, int threshold, SceneMap* map) -> Ref<Node> {
        // The kind is set on the class, not the object, so it has to be chosen before create.
        UIAllStarLayer::setShowType(kind);
        Ref<UIAllStarLayer> dialog = UIAllStarLayer::create();
        if (!dialog) return nullptr;
        dialog->setCurrentStars(stars, threshold);
        dialog->setGameMapLayer(map);
        return dialog;
    });
}
