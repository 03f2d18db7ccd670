#pragma once

// One row of a price table: what one purchase gives and what it costs.
struct ExchangeInfo {
    int count;  // props per unit (props table) or lives per pack (lives table)
    int coins;  // price in gold coins
};

// The fixed coin prices of props and lives, in one place so the level info
// dialog and the life shop never carry copies of their own.
class UserExchangeData {
public:
    enum ExchangeType {
        kProps = 0,  // index = PROPS_TYPE 1..7 (0 is an empty row)
        kLives = 1,  // index = pack 0..3
    };

    static UserExchangeData* getInstance();

    void initData();
    void initPropsData();
    void initLifeData();

    // The row at index of the table of that type; null (and one log line)
    // for an index or type no table has.
    const ExchangeInfo* getExchangeData(int index, int type) const;

    static constexpr int kPropsCount = 8;
    static constexpr int kLivesCount = 4;

private:
    UserExchangeData();
    UserExchangeData(const UserExchangeData&) = delete;
    UserExchangeData& operator=(const UserExchangeData&) = delete;

    const ExchangeInfo* m_props[kPropsCount] = {};
    const ExchangeInfo* m_lives[kLivesCount] = {};
};
