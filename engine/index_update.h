#pragma once

#include <string>

#include "engine/node_store.h"

// Changes to one index member. Locks are taken upwards and to the right, and the header's last of all, so
// stations never wait for each other in a circle. Every write leaves a tree in which all keys are found.
// Keys have the member's key length, with the position suffix in place. Failures are thrown as Failure.

namespace qta::keyed {

// KE_OK or KE_KEYEXISTS. After a Failure the key is not in the member, if it can still be written at all.
KeyedError add_key(NodeStore& nodes, const std::string& key, FilePosition record, SplitRule rule);

// KE_OK, KE_NOKEY or KE_KEYPOS. An emptied leaf stays where it is.
KeyedError delete_key(NodeStore& nodes, const std::string& key, FilePosition record);

}  // namespace qta::keyed
