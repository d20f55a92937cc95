#pragma once
// The per-unit stat record the attacks read, and the buff kinds that can change it.

namespace lb {

enum class ChangeStatsType { ATK = 0, ASPD = 1, DEF = 2, EM = 3 };

struct BuffStats {
    float percentIncreaseATK = 0.0f;
    float percentIncreaseASPD = 0.0f;
    float percentIncreaseDEF = 0.0f;
    float percentIncreaseEM = 0.0f;
};

/// Authored on the unit template, then filled by the unit's InitStat. Buff fractions: 0.2 is +20 %.
struct EntityStatsss {
    int healthPoints = 0;
    float attackSpeed = 1.0f; // attacks per second
    float attackDamage = 0.0f;
    float defence = 0.0f;
    float resistance = 0.0f;
    int elementalMastery = 0;
    float percentBuffATK = 0.0f;
    float percentBuffASPD = 0.0f;
    float percentBuffDEF = 0.0f;
    float percentBuffEM = 0.0f;

    float GetAttackDamage() const { return attackDamage * (1.0f + percentBuffATK); }
    float GetAttackSpeed() const { return attackSpeed * (1.0f + percentBuffASPD); }
    float GetDefence() const { return defence * (1.0f + percentBuffDEF); }
    float GetElementalMastery() const {
        return (1.0f + percentBuffEM) * static_cast<float>(elementalMastery);
    }

    void IncreaseBuff(const BuffStats& buff, ChangeStatsType type) { Buff(type) += Amount(buff, type); }
    void DecreaseBuff(const BuffStats& buff, ChangeStatsType type) { Buff(type) -= Amount(buff, type); }

private:
    float& Buff(ChangeStatsType t) {
        float* buffs[] = {&percentBuffATK, &percentBuffASPD, &percentBuffDEF, &percentBuffEM};
        return *buffs[static_cast<int>(t)];
    }
    static float Amount(const BuffStats& b, ChangeStatsType t) {
        const float amounts[] = {b.percentIncreaseATK, b.percentIncreaseASPD, b.percentIncreaseDEF,
                                 b.percentIncreaseEM};
        return amounts[static_cast<int>(t)];
    }
};

} // namespace lb
