/*
 * Tests what is read from the host about mounts: which mount a directory lies on, what in its
 * options or in its client's command line hides the writes or locks of other machines, and how
 * command lines are collected from a proc directory. The mounts and processes are fixed texts, and
 * a temporary Home takes the place of the proc directory, so no shared drive is needed.
 */
#include "platform/host/mount_table.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "tests/harness/test_station.h"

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
    "91 32 0:81 / /mnt/gluster-default rw,relatime - fuse.glusterfs vm:/books rw,user_id=0\n"
    "92 32 0:82 / /mnt/gluster-half rw,relatime - fuse.glusterfs vm:/books rw,user_id=0\n"
    "93 32 0:83 / /mnt/gluster-lost rw,relatime - fuse.glusterfs vm:/books rw,user_id=0\n"
    "a line that is not a mount\n";

TEST(MountTable, FindsTheInnermostMountAndTheLastOnOnePoint) {
  struct Case {
    const char* directory;
    const char* point;
    const char* type;
  };
  // "/dev/shmx" begins with the letters of "/dev/shm" but lies on "/", so whole path components
  // must be compared. Of the two mounts on /srv/books the later line wins, because it covers the
  // earlier one. The table writes a blank as \040, and the point comes back with a real blank.
  for (const Case& expected :
       {Case{"/", "/", "ext4"}, Case{"/dev/shmx/a", "/", "ext4"}, Case{"/dev/shm/qta", "/dev/shm", "tmpfs"},
        Case{"/srv/books", "/srv/books", "ext4"},
        Case{"/mnt/nfs default/C/QTA", "/mnt/nfs default", "nfs4"}}) {
    const auto mount = host::mount_of(mount_table, expected.directory);
    ASSERT_TRUE(mount) << expected.directory;
    EXPECT_EQ(mount->point, expected.point);
    EXPECT_EQ(mount->type, expected.type);
  }
  // Without a table even the root has no mount, so callers must be ready for an empty result.
  EXPECT_FALSE(host::mount_of("", "/"));
}

// Of a GlusterFS mount the table shows nothing; the command line of its client does.
const std::vector<host::CommandLine> processes = {
    {"/usr/sbin/glusterfsd", "-s", "vm", "--volfile-id", "books.vm.brick", "/srv/books"},
    {"/usr/sbin/glusterfs", "--direct-io-mode=enable", "--attribute-timeout=0", "--entry-timeout=0",
     "--process-name", "fuse", "--volfile-server=vm", "--volfile-id=/books", "/mnt/gluster"},
    {"/usr/sbin/glusterfs", "--process-name", "fuse", "--volfile-server=vm", "--volfile-id=/books",
     "/mnt/gluster-default"},
    {"/usr/sbin/glusterfs", "--direct-io-mode=enable", "--attribute-timeout=0", "--entry-timeout=0.5",
     "--volfile-server=vm", "--volfile-id=/books", "/mnt/gluster-half/"},
    {"less", "/mnt/gluster-lost"},
};

TEST(MountTable, NamesWhatKeepsOtherMachinesWritesOutOfSight) {
  struct Case {
    const char* directory;
    std::vector<const char*> seen;    // refused whatever station.conf says
    std::vector<const char*> unseen;  // for the user to check
  };
  // The texts are parts of the expected message, and an empty list means that there must be no
  // hazard. /srv/books is clear because a local ext4 covers the GlusterFS mount. For gluster-half,
  // the client's path ends in a slash and must still match, and a timeout of 0.5 is not 0, so only
  // that option is named. For gluster-lost, the path appears only as an argument of less, which is
  // not the client; its options stay unknown, and that goes to the user to check.
  const Case cases[] = {
      {"/srv/books", {}, {}},
      {"/dev/shm/qta", {}, {}},
      {"/mnt/other/QTA", {}, {}},
      {"/mnt/nfs-checked/QTA", {}, {}},
      {"/mnt/smb-checked", {}, {}},
      {"/mnt/nfs default/QTA", {"attributes in a cache (noac", "looked up in a cache (lookupcache=none"}, {}},
      {"/mnt/nfs-v3", {"locks stay on this machine (nolock or local_lock=all)"}, {}},
      {"/mnt/smb/QTA", {"locks stay on this machine (nobrl)", "reads in a cache (cache=none"}, {}},
      {"/mnt/gluster/C/QTA", {}, {"the volume's own caches"}},
      {"/mnt/gluster-default/C",
       {"mounted without\ndirect-io-mode=enable,attribute-timeout=0,entry-timeout=0"},
       {"the volume's own caches"}},
      {"/mnt/gluster-half", {"mounted without\nentry-timeout=0"}, {"the volume's own caches"}},
      {"/mnt/gluster-lost", {}, {"the volume's own caches", "client that serves the mount is not among"}},
  };
  for (const Case& mount : cases) {
    SCOPED_TRACE(mount.directory);
    // The mount can be used unchecked because the table has one on "/", which holds every
    // directory.
    const host::SharingHazards hazards =
        host::sharing_hazards(*host::mount_of(mount_table, mount.directory), processes);
    const auto expect = [](const std::vector<std::string>& found, const std::vector<const char*>& expected) {
      const std::string text = host::sharing_hazard(found).value_or("");
      // Looking for the expected parts alone would let an unexpected hazard pass where the list is
      // empty.
      EXPECT_EQ(found.empty(), expected.empty()) << text;
      for (const char* part : expected) EXPECT_THAT(text, HasSubstr(part));
    };
    expect(hazards.seen, mount.seen);
    expect(hazards.unseen, mount.unseen);
  }
}

TEST(MountTable, ReadsTheCommandLinesOfAProcDirectory) {
  using namespace std::string_literals;
  // What a new Home already holds, such as its station.conf, is not a process either and must be
  // passed over.
  const Home proc;
  // A zero byte ends each argument, and the s suffix keeps these bytes; a plain literal would be
  // cut at the first one. The path with a blank on the next line must therefore stay one argument.
  proc.write("1/cmdline", "/sbin/init\0splash\0"s);
  proc.write("4711/cmdline", "/usr/sbin/glusterfs\0--entry-timeout=0\0/mnt/a b\0"s);
  proc.write("4712/cmdline", "");  // a kernel thread
  // Only directories named by a number are processes. In a real proc directory, self would list
  // the reading process a second time.
  proc.write("self/cmdline", "me\0"s);
  proc.write("mounts", "not a process");
  // One that cannot be read, as a process that ended since the directory was listed.
  std::filesystem::create_directories(proc.path("4713/cmdline"));
  std::vector<host::CommandLine> lines = host::command_lines(proc.path());
  // A directory is listed in no particular order, so the lines are sorted before they are
  // compared.
  std::sort(lines.begin(), lines.end());
  // The empty command line and the one that cannot be read leave no entry behind, not even an
  // empty one.
  EXPECT_EQ(lines, (std::vector<host::CommandLine>{
                       {"/sbin/init", "splash"}, {"/usr/sbin/glusterfs", "--entry-timeout=0", "/mnt/a b"}}));
  // A directory that does not exist gives an empty list and no exception.
  EXPECT_THAT(host::command_lines(proc.path("none")), testing::IsEmpty());
}

}  // namespace
}  // namespace qta::test
