/*
 * Checks which mount points UserVolumes picks from a mount table. The table is passed in as text
 * in the layout of Linux's mountinfo, so the results do not depend on the machine running the
 * tests. One test takes a long, desktop-like table with many kinds of mount, the other small
 * tables that each isolate a rule.
 */
#include "platform/MountedVolumes.h"

#include <gtest/gtest.h>

using quillrow::platform::UserVolumes;

namespace {

// Trimmed from a real desktop, plus the odd cases: a mount point with a space,
// a line with optional fields, a second mount of the same point, broken lines.
constexpr std::string_view kMountInfo =
    "22 28 0:21 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw\n"
    "23 28 0:22 / /proc rw,nosuid,nodev,noexec,relatime shared:13 - proc proc rw\n"
    "24 28 0:5 / /dev rw,nosuid,relatime shared:2 - devtmpfs udev rw,size=8000000k\n"
    "25 24 0:23 / /dev/pts rw,nosuid,noexec,relatime shared:3 - devpts devpts rw\n"
    "26 28 0:24 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw\n"
    "28 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "29 22 0:6 / /sys/kernel/security rw shared:8 - securityfs securityfs rw\n"
    "30 24 0:26 / /dev/shm rw,nosuid,nodev shared:4 - tmpfs tmpfs rw\n"
    "33 22 0:29 / /sys/fs/cgroup rw shared:9 - cgroup2 cgroup2 rw\n"
    "40 28 259:1 / /boot/efi rw,relatime shared:30 - vfat /dev/nvme0n1p1 rw\n"
    "41 28 7:0 / /snap/core/123 ro,nodev,relatime shared:31 - squashfs /dev/loop0 ro\n"
    "42 28 0:40 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
    "43 28 8:17 / /media/user/USB\\040STICK rw,nosuid shared:40 - vfat /dev/sdb1 rw\n"
    "44 28 8:1 / /home rw,relatime shared:41 master:2 - ext4 /dev/sda1 rw\n"
    "45 26 0:45 / /run/user/1000 rw,nosuid,nodev shared:50 - tmpfs tmpfs rw\n"
    "46 28 0:46 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
    "47 28 0:47 / /tmp rw,nosuid,nodev shared:51 - tmpfs tmpfs rw\n"
    "48 28 0:48 / /mnt/net rw - autofs systemd-1 rw\n"
    "49 28 0:49 /share /mnt/nas rw,relatime - nfs4 nas:/share rw\n"
    "50 28 8:1 / /home rw,relatime shared:41 - ext4 /dev/sda1 rw\n"
    "broken line without a separator\n"
    "51 28 0:50 / /mnt/cut\n";

} // namespace

// Neither the type nor the path decides alone: /tmp stays although it is a tmpfs, while the tmpfs
// mounts at /run and /dev/shm go, and /boot/efi stays as a vfat volume.
TEST(MountedVolumes, KeepsOnlyTheVolumesAUserMeans)
{
    // The order is that of the table once the root is in front. /home is mounted twice but listed
    // once, and \040 in the table has become a space.
    const std::vector<std::string> expected{"/",     "/boot/efi", "/media/user/USB STICK",
                                            "/home", "/tmp",      "/mnt/nas"};
    EXPECT_EQ(UserVolumes(kMountInfo), expected);
}

TEST(MountedVolumes, RootComesFirstEvenWhenListedLaterOrAsAnOverlay)
{
    struct Case {
        std::string_view Text;
        std::vector<std::string> Expected;
    };
    // The root is expected even from an empty table. Escapes are a backslash and three octal
    // digits: \134 gives a backslash and \011 a tab, but \09x stays as written because 9 is not an
    // octal digit.
    const Case cases[] = {
        {"", {"/"}},
        {"1 0 8:1 / /data rw - xfs /dev/sdc1 rw\n2 0 0:1 / / rw - overlay overlay rw\n",
         {"/", "/data"}},
        {"1 0 8:1 / /a\\134b\\011c rw - ext4 /dev/sdd1 rw\n", {"/", "/a\\b\tc"}},
        {"1 0 8:1 / /bad\\09x rw - ext4 /dev/sdd1 rw\n", {"/", "/bad\\09x"}}, // not an escape
        {"1 0 8:1 / /running rw - ext4 /dev/sde1 rw\n", {"/", "/running"}},   // not under /run
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserVolumes(c.Text), c.Expected) << c.Text;
}
