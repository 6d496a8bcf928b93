/*
 * Checks that ShowDesktopNotice makes one Notify call on the session bus named by
 * DBUS_SESSION_BUS_ADDRESS. It returns false when that bus has no notification service, or when no
 * bus answers at all.
 */
#include "desktop/desktop_notice.h"

#include <gtest/gtest.h>

#include "bus_variable.h"
#include "private_bus.h"

namespace {

using testing_support::FakeNotifications;
using testing_support::PrivateBus;

// This file's plain literals are CP932; the notice's texts are UTF-8.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(DesktopNoticeTest, IsANotifyCallToTheNotificationService) {
  PrivateBus bus;
  FakeNotifications service(bus.Address());
  const BusVariable session("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  EXPECT_TRUE(desktop::ShowDesktopNotice(Utf8(u8"写真 のバックアップ"), Utf8(u8"コピーしたファイル: 2")));
  // The fake records each call as its method and the application's name, then the title and the
  // body, one per line.
  EXPECT_EQ(service.Calls(), std::vector<std::string>{Utf8(
                                 u8"Notify Muravelt\n写真 のバックアップ\nコピーしたファイル: 2")});
}

TEST(DesktopNoticeTest, IsFalseWhenNoServiceOrNoBusAnswers) {
  PrivateBus bus;
  {
    const BusVariable session("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    // The bus answers, but nothing on it serves notifications.
    EXPECT_FALSE(desktop::ShowDesktopNotice("title", "body"));
  }
  // Here the address leads to no bus at all, a different failure from the one above.
  const BusVariable session("DBUS_SESSION_BUS_ADDRESS", NoBusAddress());
  EXPECT_FALSE(desktop::ShowDesktopNotice("title", "body"));
}

}  // namespace
