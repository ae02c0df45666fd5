#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lang/registry.h"
#include "lang/settings_store_memory.h"

TEST(CRegistry, ReadsAndWritesOnlyWhileItsKeyIsOpen) {
  SettingsStoreMemory store;
  store.keys["Other"]["A"] = "other";
  {
    CRegistry registry(store);
    ASSERT_TRUE(registry.Open("Software\\Quelvar\\Tesmar"));
    CRegEntry entry = registry.Entry("A");
    EXPECT_FALSE(entry.Exists());
    EXPECT_TRUE(entry.Write("x"));
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(entry.Text(), "x");
    EXPECT_TRUE(entry.Write("y"));  // replaces, never appends to what was there
    EXPECT_EQ(entry.Text(), "y");

    registry.Close();
    EXPECT_EQ(entry.Text(), std::nullopt);
    EXPECT_FALSE(entry.Write("z"));
    ASSERT_TRUE(registry.Open("Software\\Quelvar\\Tesmar"));
  }
  // The registry closed its key when it went away.
  EXPECT_EQ(store.Read("A"), std::nullopt);
  EXPECT_EQ(store.keys["Software\\Quelvar\\Tesmar"]["A"], "y");
  EXPECT_EQ(store.keys["Other"]["A"], "other");
  EXPECT_EQ(store.writeCount, 2);
}

TEST(CRegistry, AKeyThatCannotBeOpenedReadsNothingAndSkipsWrites) {
  SettingsStoreMemory store;
  store.keys["K"]["A"] = "stored";
  store.openable = false;
  store.damaged = true;

  CRegistry registry(store);
  EXPECT_FALSE(registry.Open("K"));
  EXPECT_FALSE(registry.Damaged());  // nothing was read, so nothing is at stake
  EXPECT_EQ(registry.Entry("A").Text(), std::nullopt);
  EXPECT_FALSE(registry.Entry("A").Write("new"));
  EXPECT_EQ(store.keys["K"]["A"], "stored");
  EXPECT_EQ(store.writeCount, 0);
}
