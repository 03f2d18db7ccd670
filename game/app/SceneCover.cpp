/*
 * Builds the cover's pictures, start button and key listener in init, before the scene is shown.
 * Entering the scene then starts the music and loads the XML and exchange data. The start button
 * leaves through SceneManage, which puts up the loading scene with the map as its target.
 */
#include "game/app/SceneCover.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/app/CppCallJava.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/UserExchangeData.h"
#include "game/data/XmlDataMgr.h"

using namespace quill;

Ref<Scene> SceneCover::createScene() {
    return create();
}

Ref<SceneCover> SceneCover::create() {
    auto cover = makeRef<SceneCover>();
    return cover->init() ? cover : nullptr;
}

bool SceneCover::init() {
    Size visible = Director::getInstance()->getVisibleSize();

    if (Ref<Sprite> bg = Sprite::create("img/map/cove_1.jpg")) {
        // Covers any screen the fixed width can show, however tall, growing
        // from the middle so the meadow never leaves the bottom.
        Size s = bg->getContentSize();
        Size visible = Director::getInstance()->getVisibleSize();
        // The larger ratio wins, so both directions are covered: a 480x800 picture on a 480x960
        // screen gives max(1, 1, 1.2) = 1.2. The size check keeps an empty picture from dividing
        // by zero.
        if (s.width > 0.f && s.height > 0.f)
            bg->setScale(std::max({1.f, visible.width / s.width, visible.height / s.height}));
        bg->setAnchorPoint({0.5f, 0.f});
        bg->setPosition(visible.width / 2, 0.f);
        addChild(bg);
    }
    if (Ref<Sprite> title = Sprite::create("img/map/cove_2.png")) {
        title->setPosition(visible.width / 2, visible.height - 120);
        addChild(title);
    }

    // The same picture is loaded into two sprites because each state needs its own node: scaling a
    // shared one would enlarge the normal look too.
    Ref<Sprite> normal = Sprite::create("img/map/cove_3.png");
    Ref<Sprite> pressed = Sprite::create("img/map/cove_3.png");
    if (normal && pressed) {
        pressed->setScale(1.05f);
        pressed->setPosition(-3.f, -2.f);
        auto item = MenuItemSprite::create(normal, pressed, [this](Node*) { menuStartCallback(); });
        if (item) {
            item->setName("Play");
            item->setPosition(kStartX, kStartY);
            // One pulse lasts 0.4 s. Both scales are absolute targets, so the button returns to
            // exactly 1 and does not drift as the pulse repeats.
            item->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.2, 1.1f), ScaleTo::create(0.2, 1.f))));
            Ref<Menu> menu = Menu::create({item.get()});
            // With the menu at the origin, kStartX and kStartY are positions in the scene itself.
            menu->setPosition(0, 0);
            addChild(menu, 5);
        }
    }

    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode code, Event*) {
        if (code == KeyCode::Back) CppCallJava::exitGame();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void SceneCover::onEnter() {
    Scene::onEnter();
    // This runs on each entry, so the data is initialised again whenever the game comes back to
    // the cover.
    MusicHelper::shared()->playMusic("sound/mainBG.mp3", true);
    XmlDataMgr::getInstance()->initXmlData();
    UserExchangeData::getInstance()->initData();
}

void SceneCover::menuStartCallback() {
    // The switch also clears SceneManage's play and map pointers before the loading scene is
    // created.
    SceneManage::shared()->replaceToSceneLoadIng(SCENE_TYPE_CHAPTER);
}

void SceneCover::writeState(nlohmann::json& out) const {
    out["scene"] = "cover";
}
