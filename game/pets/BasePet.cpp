/*
 * Looks up one of three shared static pet objects by bird number; callers only borrow the pointer
 * and must not delete it, and a null pet gives a 0 share.
 */
#include "game/pets/BasePet.h"

#include "game/pets/Pet1.h"
#include "game/pets/Pet2.h"
#include "game/pets/Pet3.h"

const BasePet* BasePet::getChoosePet(int chosenBird) {
    static const Pet1 pet1;
    static const Pet2 pet2;
    static const Pet3 pet3;
    switch (chosenBird) {
        case 0:
            return &pet1;
        case 1:
            return &pet2;
        case 2:
            return &pet3;
        default:
            return nullptr;
    }
}

float BasePet::getChoosePetCoinPer(int chosenBird) {
    const BasePet* pet = getChoosePet(chosenBird);
    return pet ? pet->getCoinPer() : 0.f;
}
