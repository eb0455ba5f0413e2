/*
 * Pins down how pads get their numbers, counted from 1: a new guid takes the lowest slot no pad
 * has used, while a disconnected slot stays kept for its guid.
 */
#include "platform/input/pad_slots.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(PadSlots, NumbersInConnectOrderAndGivesAReturningPadItsNumber) {
    PadSlots slots;
    EXPECT_EQ(slots.connect("A", "guid-a"), 1);
    EXPECT_EQ(slots.connect("B", "guid-b"), 2);
    slots.disconnect(1);
    EXPECT_FALSE(slots.find(1)->connected);
    EXPECT_EQ(slots.connect("C", "guid-c"), 3); // slot 1 stays kept for guid-a
    EXPECT_EQ(slots.connect("A again", "guid-a"), 1);
    EXPECT_EQ(slots.find(1)->name, "A again");
    EXPECT_EQ(slots.connectedCount(), 3);
}

TEST(PadSlots, TwoPadsOfOneModelShareAGuidAndTakeFreeSlotsInOrder) {
    PadSlots slots;
    EXPECT_EQ(slots.connect("Pad", "same"), 1);
    EXPECT_EQ(slots.connect("Pad", "same"), 2);
    slots.disconnect(1);
    slots.disconnect(2);
    EXPECT_EQ(slots.connect("Pad", "same"), 1);
    EXPECT_EQ(slots.connect("Pad", "same"), 2);
    // Both slots kept for this guid are in use again, so the third pad of the model gets a new
    // number.
    EXPECT_EQ(slots.connect("Pad", "same"), 3);
}

TEST(PadSlots, ChosenNumbersLeaveGapsForLaterPadsAndRefuseTakenSlots) {
    PadSlots slots;
    EXPECT_TRUE(slots.connectAt(2, "Two", "g2"));
    EXPECT_FALSE(slots.connectAt(2, "Other", "g9"));
    EXPECT_EQ(slots.connect("One", "g1"), 1); // the gap no pad ever used
    EXPECT_EQ(slots.connect("Three", "g3"), 3);
    // Leaves an axis and a button set, so that the checks after disconnect prove it clears the
    // slot's input.
    slots.find(2)->axes[5] = 1;
    slots.find(2)->buttons[16] = true;
    slots.disconnect(2);
    EXPECT_EQ(slots.find(2)->axes[5], 0);
    EXPECT_FALSE(slots.find(2)->buttons[16]);
    EXPECT_EQ(slots.find(7), nullptr);
}

} // namespace
} // namespace vexa
