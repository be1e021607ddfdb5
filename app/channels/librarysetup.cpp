/*
 * Hands the settings to the io4710 library through xSetDLLConfig, one option per call.
 * ApplyLibrarySettings sends every option again each time it runs, so it can follow any change of
 * settings. ApplyPortMap sends only the port map. Each firmware constant is first read back from
 * the library with IO_CFG_GET_FIRMWARE and then written back, and a key missing from the settings
 * keeps that read value.
 */
#include "channels/librarysetup.h"


#include "channels/platformsettings.h"
#include "core/statefolder.h"
#include "io4710.h"
#include "io4710/packet_log.h"

namespace morvell {

namespace settings {

const std::vector<TFirmwareKey>& FirmwareKeys() {
  // A function-local static, built on the first call. Each name is a settings key that
  // ApplyLibrarySettings reads with ReadInt.
  static const std::vector<TFirmwareKey> keys = {
      {"FwWriteEnableCode", IO_FW_WRITE_ENABLE_CODE}, {"FwFactoryUnlock", IO_FW_FACTORY_UNLOCK},
      {"FwTelecontrolGuard", IO_FW_TU_GUARD},         {"FwTableEndGuard", IO_FW_TABLE_END_GUARD},
      {"FwHiddenPrefix", IO_FW_HIDDEN_PREFIX},        {"FwHiddenClear", IO_FW_HIDDEN_CLEAR},
      {"FwConverterUnlock", IO_FW_CONVERTER_UNLOCK},  {"FwProtocolGuard", IO_FW_PROTOCOL_GUARD},
      {"FwChecksum05", IO_FW_CHECKSUM_05},            {"FwChecksum06", IO_FW_CHECKSUM_06},
      {"FwChecksum3758", IO_FW_CHECKSUM_3758},        {"FwChecksum517", IO_FW_CHECKSUM_517},
      {"FwDeliveryPasswordA", IO_FW_DELIVERY_PASSWORD_A}, {"FwDeliveryPasswordB", IO_FW_DELIVERY_PASSWORD_B},
  };
  return keys;
}

}  // namespace settings

int32_t LibraryTraceValue(bool on) {
  if (!on) return 0;
  // Bit 1 turns the trace on, and IO_TRACE_STAMPS is added when PacketLogStamps is non-zero; a
  // trace switched off is 0 whatever the stamps setting.
  return settings::PacketLogStamps.Read() != 0 ? 1 | IO_TRACE_STAMPS : 1;
}

QString TraceFilePath() { return StateFilePath(QStringLiteral("io4710.log")); }

void ApplyPortMap() {
  QByteArray map = settings::ComPortMap.Read().toUtf8();
  // The library gets a NUL-terminated char buffer, so the terminator is appended explicitly.
  map.append('\0');
  xSetDLLConfig(IO_CFG_PORT_MAP, map.data());
}

void ApplyLibrarySettings() {
  uint8_t flags[settings::kUseComCount];
  // flags[0] is COM1 and flags[kUseComCount - 1] the last port, each 1 or 0.
  for (int port = 1; port <= settings::kUseComCount; ++port) flags[port - 1] = settings::UseCOM(port).Read() ? 1 : 0;
  xSetDLLConfig(IO_CFG_PORT_ENABLE, flags);
  int32_t delay = settings::IODelay.Read();
  xSetDLLConfig(IO_CFG_REQUEST_PAUSE, &delay);
  int32_t trace = LibraryTraceValue(settings::EnableLog.Read() != 0);
  xSetDLLConfig(IO_CFG_TRACE, &trace);
  QByteArray path = TraceFilePath().toUtf8();
  path.append('\0');
  xSetDLLConfig(IO_CFG_TRACE_PATH, path.data());
  // A fixed 35, not taken from any setting.
  int32_t preCommandPause = 35;
  xSetDLLConfig(IO_CFG_PRECOMMAND_PAUSE, &preCommandPause);
  ApplyPortMap();
  int32_t netPort = settings::NetPort.Read();
  xSetDLLConfig(IO_CFG_NET_PORT, &netPort);
  int32_t clientPort = settings::NetClientPort.Read();
  xSetDLLConfig(IO_CFG_NET_CLIENT_PORT, &clientPort);
  for (const settings::TFirmwareKey& key : settings::FirmwareKeys()) {
    TFirmwareConst c{key.id, 0};
    xSetDLLConfig(IO_CFG_GET_FIRMWARE, &c);  // the library's value is the default
    // The round trip through int32_t keeps all 32 bits, so a stored 0x0A0B0C0D reaches the library
    // unchanged.
    c.value = static_cast<uint32_t>(settings::ReadInt(QString::fromLatin1(key.name), static_cast<int32_t>(c.value)));
    xSetDLLConfig(IO_CFG_FIRMWARE, &c);
  }
}

}  // namespace morvell
