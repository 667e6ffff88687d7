// Memory blocks: checked handles, lock counts, sizes and injected failures.
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win.h"

using platform::Fault;

// Compares the number of live blocks before and after each test, so every test must free what it
// allocates. Faults are cleared on both sides to keep an unused one from reaching the next test.
class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearFaults();
        baseline_ = platform::memory_blocks().live();
    }
    void TearDown() override {
        platform::ClearFaults();
        EXPECT_EQ(platform::memory_blocks().live(), baseline_) << "a block leaked";
    }
    size_t baseline_ = 0;
};

// Locks nest, and GlobalUnlock returns TRUE only while locks remain. Two locks give TRUE at 1 and
// FALSE at 0, so FALSE means either the last unlock or nothing to unlock.
TEST_F(MemoryTest, GlobalBlockIsZeroFilledSizedAndLockCounted) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 100000u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (DWORD i = 0; i < 100000; ++i) ASSERT_EQ(p[i], 0) << i;
    // Marks the last byte, which must still be there after the block is fully unlocked and locked
    // again.
    p[99999] = 7;
    EXPECT_EQ(GlobalLock(h), p) << "a second lock gives the same address";
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(h)) << "the last unlock";
    EXPECT_FALSE(GlobalUnlock(h)) << "unlocking an unlocked block";
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(h))[99999], 7);
    GlobalUnlock(h);

    // A count at its ceiling refuses one lock more, and the count goes down
    // from there as ever.
    platform::find_block(h)->locks = platform::kMaxLocks - 1;
    EXPECT_EQ(GlobalLock(h), p) << "the last lock the count can take";
    EXPECT_EQ(GlobalLock(h), nullptr) << "a count that would wrap round";
    // The refused lock must leave the count at its ceiling, or locks and unlocks would no longer
    // pair up.
    EXPECT_EQ(platform::find_block(h)->locks, platform::kMaxLocks);
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_EQ(platform::find_block(h)->locks, platform::kMaxLocks - 1);
    // Most of this count was set by hand, so it is reset by hand before the block is freed.
    platform::find_block(h)->locks = 0;
    EXPECT_EQ(GlobalFree(h), nullptr);
}

// GlobalFree returns null on success and the handle itself on failure. For the null handle the two
// look the same, so there the other three calls tell more.
TEST_F(MemoryTest, HandlesThatNameNoBlockFailCleanly) {
    HGLOBAL live = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    HGLOBAL reused = GlobalAlloc(GMEM_MOVEABLE, 16);  // may take the freed slot

    HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 16);
    // The live block's slot and generation under the tag of another table.
    HGLOBAL other_table = reinterpret_cast<HGLOBAL>((reinterpret_cast<uintptr_t>(live) & 0x0FFFFFFF) |
                                                    (uintptr_t(platform::HandleTag::Gdi) << 28));
    // The low 28 bits of a handle carry the slot and generation and the bits above them the
    // table's tag. A handle must match in all of these to name a block.
    const HGLOBAL bad[] = {nullptr, freed, reinterpret_cast<HGLOBAL>(0x7fff), reinterpret_cast<HGLOBAL>(~uintptr_t{0}),
                           local, other_table};
    for (HGLOBAL h : bad) {
        EXPECT_EQ(GlobalLock(h), nullptr);
        EXPECT_FALSE(GlobalUnlock(h));
        EXPECT_EQ(GlobalSize(h), 0u);
        EXPECT_EQ(GlobalFree(h), h) << "freeing nothing fails and gives the handle back";
    }
    EXPECT_EQ(LocalLock(live), nullptr) << "a global handle is no local block";
    // The stale handle may share this block's slot, so a lock that works shows that the loop did
    // not free it.
    EXPECT_NE(GlobalLock(reused), nullptr);
    GlobalUnlock(reused);

    GlobalFree(live);
    GlobalFree(reused);
    LocalFree(local);
}

TEST_F(MemoryTest, LocalBlocks) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, 1064);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<unsigned char*>(LocalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[1063], 0);
    // FALSE is the normal result here, as the single lock has just been released.
    EXPECT_FALSE(LocalUnlock(h));
    EXPECT_EQ(LocalFree(h), nullptr);
    EXPECT_EQ(LocalLock(h), nullptr);
    EXPECT_EQ(LocalFree(h), h);
}

// The write at 69999 lies past 65536; an offset cut to 16 bits would land on 4463 instead.
TEST_F(MemoryTest, SizesAreThirtyTwoBitAndHugeRequestsFail) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 70000);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    p[69999] = 1;  // beyond the first 64 KiB
    GlobalUnlock(h);
    GlobalFree(h);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), nullptr);
}

// A fault is used up by the call it hits, and skip lets that many calls through first.
TEST_F(MemoryTest, InjectedFaultsHitTheChosenCall) {
    platform::InjectFault(Fault::GlobalAlloc);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 8), nullptr);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(h, nullptr) << "only the next allocation fails";

    platform::InjectFault(Fault::GlobalLock, /*skip=*/1);
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr) << "the second lock fails";
    // The count is now 2, from the first and third locks, so one unlock returns TRUE and the next
    // FALSE.
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)) << "a failed lock is not counted";

    platform::InjectFault(Fault::LocalAlloc);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 8), nullptr);
    HLOCAL l = LocalAlloc(LMEM_FIXED, 8);
    platform::InjectFault(Fault::LocalLock);
    EXPECT_EQ(LocalLock(l), nullptr);
    LocalFree(l);
    GlobalFree(h);
}
