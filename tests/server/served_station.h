/*
 * Gives tests a station whose server is already running, with short calls to its gate. The calls
 * share two members for their results: numbers and failing_entry hold what the latest call left
 * there. A test creates a file, opens it in a set and then adds records to it.
 */
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "server/resident_server.h"
#include "support/text.h"
#include "tests/harness/keyed_file_checker.h"
#include "tests/harness/test_station.h"

namespace qta::test {

// A station with its server installed and started.
struct ServedStation : TestStation {
  explicit ServedStation(const Home& home) : TestStation(home) { EXPECT_EQ(gate.tsv_start(30), ST_OK); }

  Status open(const std::vector<SetEntry>& entries) {
    return gate.tsv_openset(entries, numbers, failing_entry);
  }
  Status lock(const std::vector<LockEntry>& entries) { return gate.tsv_lock(entries, failing_entry); }
  Status unlock(const std::vector<LockEntry>& entries) { return gate.tsv_unlock(entries, failing_entry); }

  void create(const std::string& name, int record_length = 32,
              const std::vector<KeyDescription>& keys = {{8}}) {
    EXPECT_EQ(gate.tsv_create(name, record_length, 1024, keys), ST_OK);
  }

  // Into file 1 of the set, under key 1.
  RecordPosition add(const std::string& key, std::string_view record = "") {
    // The record goes in first because tsv_addrec fills in entry.position, which the key entry
    // must carry when tsv_addkey stores it.
    KeyEntry entry{1, key};
    EXPECT_EQ(gate.tsv_addrec(1, padded(record, gate.tsv_reclen(1)), entry.position), ST_OK);
    EXPECT_EQ(gate.tsv_addkey(1, entry), ST_OK);
    return entry.position;
  }

  // Members are built in this order and before the constructor's body, so gate can refer into
  // server and the body can already call tsv_start.
  ResidentServer server{*this};
  Gate& gate = server.gate();
  std::vector<int> numbers;
  int failing_entry = -1;
};

}  // namespace qta::test
