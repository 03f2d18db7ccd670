#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/MenuItem.h"

namespace quill {

// A menu item drawn by two or three nodes (usually sprites): normal, pressed
// (while selected) and disabled. Only one shows at a time; a missing pressed
// or disabled image shows the normal one.
//
// The item takes each image's anchor to the image's bottom-left corner, so
// an image's position is its offset inside the item, and its own scale
// grows it from that corner: the common "same picture scaled 1.05 and moved
// by (-3, -2)" keeps a 120 x 80 picture centred. The item's content size,
// and hit area, is the normal image's content size.
class MenuItemSprite : public MenuItem {
public:
    // Null (with one log line) without a normal image.
    [[nodiscard]] static Ref<MenuItemSprite> create(Node* normal, Node* pressed, Callback callback = nullptr);
    [[nodiscard]] static Ref<MenuItemSprite> create(Node* normal, Node* pressed, Node* disabled,
                                                    Callback callback = nullptr);
    MenuItemSprite(Node* normal, Node* pressed, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return pressed_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replace(Ref<Node>& slot, Node* image);
    void refresh();

    Ref<Node> normal_, pressed_, disabled_;
};

}  // namespace quill
