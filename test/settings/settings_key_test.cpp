/*
 * Tests SettingsKey, which opens one key of a settings store and hands out SettingsValue entries
 * that read and write under it only while that key is open. The in-memory store counts its writes
 * and can be set to refuse opening, so the tests check what reached it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/settings_key.h"
#include "settings/settings_store_memory.h"

TEST(SettingsKey, ReadsAndWritesOnlyWhileItsKeyIsOpen) {
  SettingsStoreMemory store;
  store.keys["Other"]["A"] = "other";
  {
    SettingsKey key(store);
    ASSERT_TRUE(key.Open("Software\\Quelvar\\Tesmar"));
    SettingsValue entry = key.Entry("A");
    EXPECT_FALSE(entry.Exists());
    EXPECT_TRUE(entry.Write("x"));
    EXPECT_TRUE(entry.Exists());
    EXPECT_EQ(entry.Text(), "x");
    EXPECT_TRUE(entry.Write("y"));  // replaces, never appends to what was there
    EXPECT_EQ(entry.Text(), "y");

    key.Close();
    // After Close the same entry reads nothing and refuses writes, so an entry does not keep the
    // key open by itself.
    EXPECT_EQ(entry.Text(), std::nullopt);
    EXPECT_FALSE(entry.Write("z"));
    // Reopened here so that the check after the block depends on the destructor closing the key.
    ASSERT_TRUE(key.Open("Software\\Quelvar\\Tesmar"));
  }
  // The key closed its key when it went away.
  EXPECT_EQ(store.Read("A"), std::nullopt);
  // The value went under the opened key only; the other key's value of the same name is untouched.
  EXPECT_EQ(store.keys["Software\\Quelvar\\Tesmar"]["A"], "y");
  EXPECT_EQ(store.keys["Other"]["A"], "other");
  // Two writes reached the store, "x" and "y"; the refused "z" did not.
  EXPECT_EQ(store.writeCount, 2);
}

TEST(SettingsKey, AKeyThatCannotBeOpenedReadsNothingAndSkipsWrites) {
  SettingsStoreMemory store;
  store.keys["K"]["A"] = "stored";
  store.openable = false;
  store.damaged = true;

  SettingsKey key(store);
  EXPECT_FALSE(key.Open("K"));
  // Damaged stays false although the store is flagged damaged, because the failed open read
  // nothing.
  EXPECT_FALSE(key.Damaged());  // nothing was read, so nothing is at stake
  EXPECT_EQ(key.Entry("A").Text(), std::nullopt);
  EXPECT_FALSE(key.Entry("A").Write("new"));
  EXPECT_EQ(store.keys["K"]["A"], "stored");
  EXPECT_EQ(store.writeCount, 0);
}
