#include "platform/host/mount_table.h"

#include <gmock/gmock.h>

namespace qta::test {
namespace {

using testing::HasSubstr;

// As a machine's /proc/self/mountinfo has it, with a mount on top of another and a blank in a path.
constexpr std::string_view mount_table =
    "32 2 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
    "30 28 0:27 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=24678060k\n"
    "50 32 0:44 / /srv/books rw,relatime - fuse.glusterfs vm:/books "
    "rw,user_id=0,group_id=0,default_permissions,allow_other,max_read=131072\n"
    "51 32 0:45 / /srv/books rw,relatime shared:7 - ext4 /dev/vdb rw\n"
    "60 32 0:50 / /mnt/nfs\\040default rw,relatime - nfs4 server:/books "
    "rw,vers=4.2,rsize=1048576,hard,proto=tcp,timeo=600,sec=sys,local_lock=none\n"
    "61 32 0:51 / /mnt/nfs-checked rw,relatime - nfs4 server:/books "
    "rw,sync,vers=4.2,noac,acregmin=0,acregmax=0,acdirmin=0,acdirmax=0,lookupcache=none,local_lock=none\n"
    "62 32 0:52 / /mnt/nfs-v3 rw,relatime - nfs server:/books "
    "rw,vers=3,actimeo=0,acregmin=0,acregmax=0,acdirmin=0,acdirmax=0,lookupcache=none,nolock,local_lock=all\n"
    "70 32 0:60 / /mnt/smb rw,relatime - cifs //server/books rw,vers=3.1.1,cache=strict,nobrl\n"
    "71 32 0:61 / /mnt/smb-checked rw,relatime - cifs //server/books rw,vers=3.1.1,cache=none\n"
    "80 32 0:70 / /mnt/other rw - fuse.sshfs me@server:/books rw,user_id=0\n"
    "90 32 0:80 / /mnt/gluster rw,relatime - fuse.glusterfs vm:/books "
    "rw,user_id=0,group_id=0,default_permissions,allow_other,max_read=131072\n"
    "a line that is not a mount\n";

TEST(MountTable, FindsTheInnermostMountAndTheLastOnOnePoint) {
  struct Case {
    const char* directory;
    const char* point;
    const char* type;
  };
  for (const Case& expected :
       {Case{"/", "/", "ext4"}, Case{"/dev/shmx/a", "/", "ext4"}, Case{"/dev/shm/qta", "/dev/shm", "tmpfs"},
        Case{"/srv/books", "/srv/books", "ext4"},
        Case{"/mnt/nfs default/C/QTA", "/mnt/nfs default", "nfs4"}}) {
    const auto mount = host::mount_of(mount_table, expected.directory);
    ASSERT_TRUE(mount) << expected.directory;
    EXPECT_EQ(mount->point, expected.point);
    EXPECT_EQ(mount->type, expected.type);
  }
  EXPECT_FALSE(host::mount_of("", "/"));
}

TEST(MountTable, NamesWhatKeepsOtherMachinesWritesOutOfSight) {
  struct Case {
    const char* directory;
    std::vector<const char*> hazards;  // none: the mount is fit
  };
  const Case cases[] = {
      {"/srv/books", {}},
      {"/dev/shm/qta", {}},
      {"/mnt/other/QTA", {}},
      {"/mnt/nfs-checked/QTA", {}},
      {"/mnt/smb-checked", {}},
      {"/mnt/nfs default/QTA", {"attributes in a cache (noac", "looked up in a cache (lookupcache=none"}},
      {"/mnt/nfs-v3", {"locks stay on this machine (nolock or local_lock=all)"}},
      {"/mnt/gluster/C/QTA", {"GlusterFS mount"}},
      {"/mnt/smb/QTA", {"locks stay on this machine (nobrl)", "reads in a cache (cache=none"}},
  };
  for (const Case& mount : cases) {
    const auto hazard = host::sharing_hazard(*host::mount_of(mount_table, mount.directory));
    EXPECT_EQ(hazard.has_value(), !mount.hazards.empty()) << mount.directory << ": " << hazard.value_or("");
    for (const char* expected : mount.hazards) EXPECT_THAT(hazard.value_or(""), HasSubstr(expected));
  }
}

}  // namespace
}  // namespace qta::test
