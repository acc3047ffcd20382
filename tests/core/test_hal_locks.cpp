// Control lock lists and the monitoring value cache.
#include <gtest/gtest.h>

#include <type_traits>

#include "GpuControlLock.h"
#include "GpuMonitoringCache.h"

// A member-wise copy would leave two lists holding the same lock objects, so copying has to fail
// at compile time.
static_assert(!std::is_copy_constructible<CMultiGpuControlLock>::value, "lock lists own their locks");
static_assert(!std::is_copy_assignable<CMultiGpuControlLock>::value, "lock lists own their locks");
static_assert(!std::is_copy_constructible<CGpuMonitoringCache>::value, "the cache owns its entries");

TEST(HalControlLock, SingleLockKeepsItsIdAndFlag)
{
    CGpuControlLock lock("1&0&0&3");
    EXPECT_STREQ("1&0&0&3", lock.GetID());
    EXPECT_EQ(0, lock.IsLocked());
    lock.Lock(1);
    EXPECT_EQ(1, lock.IsLocked());

    // The copy takes the id and the flag as they are now; unlocking the source afterwards must not
    // reach it.
    CGpuControlLock copy(lock);
    EXPECT_STREQ("1&0&0&3", copy.GetID());
    EXPECT_EQ(1, copy.IsLocked());
    lock.Lock(0);
    EXPECT_EQ(1, copy.IsLocked());
}

TEST(HalControlLock, IdsAreComparedWithoutCase)
{
    CMultiGpuControlLock locks;
    locks.Lock("VEN&a&1&0", 1);
    EXPECT_EQ(1, locks.IsLocked("ven&A&1&0"));
    // The other spelling must hit the existing entry: a case-sensitive search would add a second
    // one and leave the first locked.
    locks.Lock("ven&A&1&0", 0);
    EXPECT_EQ(1, locks.GetCount());
    EXPECT_EQ(0, locks.IsLocked("VEN&a&1&0"));
}

TEST(HalControlLock, LockCreatesOneEntryPerIdAndIgnoresTheLockingFlag)
{
    CMultiGpuControlLock locks;
    EXPECT_EQ(0, locks.IsLockingEnabled());
    EXPECT_EQ(0, locks.IsLocked("1&0&0&0"));
    EXPECT_EQ(0, locks.GetCount());  // a query creates nothing

    locks.Lock("1&0&0&0", 1);
    locks.Lock("1&0&0&0", 1);
    // Storing 0 for an unknown id still creates its entry, so three calls over two ids give a
    // count of 2.
    locks.Lock("2&0&0&0", 0);
    EXPECT_EQ(2, locks.GetCount());
    // Locking is off, yet the stored flags answer.
    EXPECT_EQ(1, locks.IsLocked("1&0&0&0"));
    EXPECT_EQ(0, locks.IsLocked("2&0&0&0"));
    // An id without an entry reads 0, the same as an entry storing 0; only GetCount tells them
    // apart.
    EXPECT_EQ(0, locks.IsLocked("3&0&0&0"));
}

TEST(HalControlLock, EveryLockingChangeForgetsTheLocks)
{
    CMultiGpuControlLock locks;
    locks.EnableLocking(1);
    locks.Lock("1&0&0&0", 1);
    locks.EnableLocking(1);  // same value still resets
    EXPECT_EQ(1, locks.IsLockingEnabled());
    EXPECT_EQ(0, locks.GetCount());
    EXPECT_EQ(0, locks.IsLocked("1&0&0&0"));

    // The list is filled again so that the zero count below comes from switching off, not from the
    // earlier reset.
    locks.Lock("1&0&0&0", 1);
    locks.EnableLocking(0);
    EXPECT_EQ(0, locks.IsLockingEnabled());
    EXPECT_EQ(0, locks.GetCount());

    locks.Lock("1&0&0&0", 1);
    locks.Reset();
    EXPECT_EQ(0, locks.GetCount());
    locks.Lock("1&0&0&0", 1);  // usable again after a reset
    EXPECT_EQ(1, locks.IsLocked("1&0&0&0"));
}

// Get removes the entry it finds, so a stored value can be read back once.
TEST(HalMonitoringCache, ReadConsumesTheValue)
{
    CGpuMonitoringCache cache;
    cache.Set(1, 2, 5.0f);
    float fValue = 0.0f;
    EXPECT_EQ(1, cache.Get(1, 2, fValue));
    EXPECT_FLOAT_EQ(5.0f, fValue);

    fValue = -1.0f;
    EXPECT_EQ(0, cache.Get(1, 2, fValue));
    EXPECT_FLOAT_EQ(-1.0f, fValue);  // untouched on a miss
    EXPECT_EQ(0, cache.GetCount());
}

TEST(HalMonitoringCache, SetOverwritesAndKeysAreOrdered)
{
    CGpuMonitoringCache cache;
    cache.Set(1, 2, 5.0f);
    cache.Set(1, 2, 7.5f);
    // (2, 1) is a different key from (1, 2), so three Set calls leave two entries, 7.5 having
    // replaced 5.
    cache.Set(2, 1, 9.0f);
    EXPECT_EQ(2, cache.GetCount());

    float fValue = 0.0f;
    EXPECT_EQ(1, cache.Get(1, 2, fValue));
    EXPECT_FLOAT_EQ(7.5f, fValue);
    EXPECT_EQ(1, cache.Get(2, 1, fValue));
    EXPECT_FLOAT_EQ(9.0f, fValue);
    EXPECT_EQ(0, cache.GetCount());
}

TEST(HalMonitoringCache, DestroyEmptiesTheCache)
{
    CGpuMonitoringCache cache;
    cache.Set(1, 1, 1.0f);
    cache.Set(2, 2, 2.0f);
    // Two entries are present here, so emptying has to remove more than the first.
    cache.Destroy();
    float fValue = 0.0f;
    EXPECT_EQ(0, cache.Get(1, 1, fValue));
    EXPECT_EQ(0, cache.GetCount());
    cache.Set(3, 3, 3.0f);  // still usable
    EXPECT_EQ(1, cache.Get(3, 3, fValue));
}
