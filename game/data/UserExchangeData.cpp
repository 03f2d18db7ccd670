#include "game/data/UserExchangeData.h"

#include "engine/platform/Log.h"

namespace {

// Props, by PROPS_TYPE. Same colour has no price: it is sold nowhere.
constexpr ExchangeInfo propInfo0 = {0, 0};
constexpr ExchangeInfo propInfo1 = {1, 280};  // rainbow ball
constexpr ExchangeInfo propInfo2 = {1, 220};  // aim
constexpr ExchangeInfo propInfo3 = {1, 320};  // bomb
constexpr ExchangeInfo propInfo4 = {1, 380};  // pierce ball
constexpr ExchangeInfo propInfo5 = {1, 0};    // same colour
constexpr ExchangeInfo propInfo6 = {1, 280};  // five more balls
constexpr ExchangeInfo propInfo7 = {1, 280};  // ten more seconds

// Life packs: the bigger ones give a few lives extra for the coins.
constexpr ExchangeInfo lifeInfo0 = {5, 100};
constexpr ExchangeInfo lifeInfo1 = {11, 200};
constexpr ExchangeInfo lifeInfo2 = {23, 400};
constexpr ExchangeInfo lifeInfo3 = {50, 800};

}  // namespace

UserExchangeData* UserExchangeData::getInstance() {
    static UserExchangeData instance;
    return &instance;
}

// Filled here too, so a lookup before the cover scene's initData never sees
// an empty table.
UserExchangeData::UserExchangeData() {
    initData();
}

void UserExchangeData::initData() {
    initPropsData();
    initLifeData();
}

void UserExchangeData::initPropsData() {
    const ExchangeInfo* rows[kPropsCount] = {&propInfo0, &propInfo1, &propInfo2, &propInfo3,
                                             &propInfo4, &propInfo5, &propInfo6, &propInfo7};
    for (int i = 0; i < kPropsCount; ++i) m_props[i] = rows[i];
}

void UserExchangeData::initLifeData() {
    const ExchangeInfo* rows[kLivesCount] = {&lifeInfo0, &lifeInfo1, &lifeInfo2, &lifeInfo3};
    for (int i = 0; i < kLivesCount; ++i) m_lives[i] = rows[i];
}

const ExchangeInfo* UserExchangeData::getExchangeData(int index, int type) const {
    if (type == kProps && index >= 0 && index < kPropsCount) return m_props[index];
    if (type == kLives && index >= 0 && index < kLivesCount) return m_lives[index];
    quill::log("exchange: no price for index %d of type %d", index, type);
    return nullptr;
}
