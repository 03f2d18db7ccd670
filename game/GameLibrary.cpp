// Anchors the game library so it links before the game's own folders exist.
namespace featherpop {
int gameLibraryAnchor = 0;
}
