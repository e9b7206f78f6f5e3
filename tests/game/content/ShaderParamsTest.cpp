/*
 * Checks that ColorSwap and WiggleEffect put their settings into the value lists of their shader
 * parameters. ColorSwap packs hue, saturation and brightness into elements 0, 1 and 2 of uTime,
 * while WiggleEffect gives each setting a parameter of its own. The tests that go by name register
 * the classes first, write through a Dynamic reference and then read the same C++ object to see
 * what arrived.
 */
#include "app/GameClasses.h"
#include "content/ColorSwap.h"
#include "content/WiggleEffect.h"

#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

namespace {
// The elements of a list reached by name, as JSON.
std::string listText(const Dynamic& list) {
    // The list can be a live view of a C++ vector, so it is copied through "length" and the
    // indexes into a plain array before it is turned into text.
    Dynamic out = Dynamic::array();
    int n = talvi::getField(list, "length").asInt();
    for (int i = 0; i < n; ++i)
        out.push(talvi::getIndex(list, i));
    return talvi::toJsonCompact(out);
}
} // namespace

TEST(ColorSwapValues, SettersReachTheShader) {
    ColorSwap swap;
    EXPECT_EQ(swap.shader->uTime().value, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(swap.shader->awesomeOutline().value, (std::vector<double>{0}));
    EXPECT_DOUBLE_EQ(swap.set_hue(1.25), 1.25); // stored without wrapping
    swap.set_saturation(-0.5);
    swap.set_brightness(2);
    EXPECT_EQ(swap.shader->uTime().value, (std::vector<double>{1.25, -0.5, 2}));
    EXPECT_DOUBLE_EQ(swap.hue(), 1.25);

    // Brightness is element 2, so writing it to an empty list has to fill elements 0 and 1 with
    // zeros first: {} becomes {0, 0, 0.5}.
    swap.shader->uTime().value = {};
    swap.set_brightness(0.5); // a short value is extended first
    EXPECT_EQ(swap.shader->uTime().value, (std::vector<double>{0, 0, 0.5}));
    swap.set_hue(0.1);
    EXPECT_EQ(swap.shader->uTime().value, (std::vector<double>{0.1, 0, 0.5}));
}

TEST(ColorSwapValues, EqualValuesShareOneDrawState) {
    ColorSwap a, b;
    a.set(0.25, 0.1, 0);
    b.set(0.25, 0.1, 0);
    EXPECT_EQ(a.shader->glFragmentSource(), b.shader->glFragmentSource());
    // Dereferenced so that the contents are compared and not the addresses.
    EXPECT_EQ(*a.shader->uniforms(), *b.shader->uniforms());
    // Different values still share the draw state: they travel with each sprite's vertices.
    b.set_hue(0.5);
    EXPECT_EQ(*a.shader->uniforms(), *b.shader->uniforms());
    // The colours leave the shader as floats for each sprite: hue at index 0, saturation at index
    // 1. This is where a and b differ although their uniforms are equal.
    float va[4], vb[4];
    a.shader->spriteValues(va);
    b.shader->spriteValues(vb);
    EXPECT_FLOAT_EQ(va[0], 0.25f);
    EXPECT_FLOAT_EQ(vb[0], 0.5f);
    EXPECT_FLOAT_EQ(vb[1], 0.1f);
}

TEST(ColorSwapValues, PropertyWritesByNameRunTheSetters) {
    registerGameClasses();
    talvi::registerEngineTypes();
    auto swap = std::make_shared<ColorSwap>();
    // The reference and swap share one object, so every write by name can be checked through swap.
    Dynamic ref(swap);
    talvi::setField(ref, "hue", 0.75);
    talvi::setField(ref, "brightness", -1);
    EXPECT_EQ(swap->shader->uTime().value, (std::vector<double>{0.75, 0, -1}));
    EXPECT_EQ(talvi::getField(ref, "hue"), Dynamic(0.75));
    talvi::callMethod(ref, "set_saturation", std::vector<Dynamic>{0.3});
    EXPECT_DOUBLE_EQ(swap->shader->uTime().value[1], 0.3);
    EXPECT_EQ(listText(talvi::getPath(ref, "shader.uTime.value")), "[0.75,0.3,-1]");
    // The list holds doubles, so true arrives as 1.
    talvi::setPath(ref, "shader.awesomeOutline.value", Dynamic::array({true}));
    EXPECT_EQ(swap->shader->awesomeOutline().value, (std::vector<double>{1}));
    talvi::setIndex(talvi::getPath(ref, "shader.uTime.value"), 2, 0.5); // scripts write elements too
    EXPECT_DOUBLE_EQ(swap->shader->uTime().value[2], 0.5);
    // Assigning to the parameter itself replaces its whole value list, and the list takes the new
    // length: three elements become two.
    talvi::setPath(ref, "shader.uTime", Dynamic::array({0.1, 0.2}));
    EXPECT_EQ(swap->shader->uTime().value, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(talvi::getPath(ref, "shader.glFragmentSource"), Dynamic(swap->shader->glFragmentSource()));
}

TEST(WiggleValues, NewEffectLeavesTheParametersUnset) {
    WiggleEffect w;
    EXPECT_EQ(w.shader->param("uTime")->value, (std::vector<double>{0}));
    // Until a setter runs, the pattern and wave parameters hold no value at all. The getter below
    // still answers DREAMY, so it cannot be used to tell whether the shader has received a
    // pattern.
    for (const char* p : {"effectType", "uSpeed", "uFrequency", "uWaveAmplitude"})
        EXPECT_TRUE(w.shader->param(p)->value.empty()) << p;
    EXPECT_EQ(w.effectType(), WiggleEffectType::DREAMY);
}

TEST(WiggleValues, PatternNumbersFollowTheDeclarationOrder) {
    struct Case {
        WiggleEffectType type;
        double number;
    } cases[] = {
        {WiggleEffectType::DREAMY, 0},
        {WiggleEffectType::WAVY, 1},
        {WiggleEffectType::HEAT_WAVE_HORIZONTAL, 2},
        {WiggleEffectType::HEAT_WAVE_VERTICAL, 3},
        {WiggleEffectType::FLAG, 4},
        {static_cast<WiggleEffectType>(9), -1},
    };
    WiggleEffect w;
    for (const auto& c : cases) {
        // The shader gets the pattern as a number. A value outside the enum, such as the cast 9,
        // is sent as -1 and so matches none of the five patterns.
        w.set_effectType(c.type);
        EXPECT_EQ(w.shader->param("effectType")->value, (std::vector<double>{c.number}));
    }
}

TEST(WiggleValues, TimeAndWaves) {
    WiggleEffect w;
    // update adds the elapsed time, 0.25 + 0.5 = 0.75, whereas setValue replaces the total.
    w.update(0.25);
    w.update(0.5);
    EXPECT_DOUBLE_EQ(w.shader->param("uTime")->value[0], 0.75);
    w.setValue(0);
    EXPECT_DOUBLE_EQ(w.shader->param("uTime")->value[0], 0);
    w.shader->param("uTime")->value.clear();
    w.update(0.1); // an empty time starts from 0
    EXPECT_EQ(w.shader->param("uTime")->value, (std::vector<double>{0.1}));
    w.set_waveSpeed(2);
    w.set_waveFrequency(5);
    w.set_waveAmplitude(0.01);
    EXPECT_EQ(w.shader->param("uSpeed")->value, (std::vector<double>{2}));
    EXPECT_EQ(w.shader->param("uFrequency")->value, (std::vector<double>{5}));
    EXPECT_EQ(w.shader->param("uWaveAmplitude")->value, (std::vector<double>{0.01}));
}

TEST(WiggleValues, ReachableByName) {
    registerGameClasses();
    talvi::registerEngineTypes();
    auto w = std::make_shared<WiggleEffect>();
    Dynamic ref(w);
    // By name an enum constant is its plain number: FLAG reaches the shader as 4, and WAVY
    // compares equal to 1.
    talvi::setField(ref, "effectType", talvi::getClassPath("WiggleEffectType", "FLAG"));
    EXPECT_EQ(w->shader->param("effectType")->value, (std::vector<double>{4}));
    talvi::setField(ref, "waveAmplitude", 0.02);
    EXPECT_EQ(w->shader->param("uWaveAmplitude")->value, (std::vector<double>{0.02}));
    talvi::callMethod(ref, "update", std::vector<Dynamic>{0.5});
    EXPECT_EQ(listText(talvi::getPath(ref, "shader.uTime.value")), "[0.5]");
    EXPECT_EQ(talvi::getClassPath("WiggleEffectType", "WAVY"), Dynamic(1));
}
