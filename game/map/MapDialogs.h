#pragma once

// What the map's top bar opens: the props shop, the pet shop (made once with
// the map and kept) and the star-collection dialog. Set once at start-up, so
// the top bar needs no knowledge of the shops.
void registerMapDialogs();
