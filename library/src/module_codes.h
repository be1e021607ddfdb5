#pragma once
// Module command codes: the table the module operations use. The same code
// means different things on different module types, so the names carry the type.
#include <cstdint>

namespace io4710::rkcmd {

// Common to every module (read and set address are the other way round from the transducer's).
inline constexpr uint8_t Status = 0;
inline constexpr uint8_t ReadAddress = 2;
inline constexpr uint8_t SetAddress = 3;
inline constexpr uint8_t Identify = 8;
inline constexpr uint8_t ResetStatus = 89;

// Discrete outputs.
inline constexpr uint8_t SetDOut = 80;
inline constexpr uint8_t GetDOut = 81;
inline constexpr uint8_t SetDOutCfg = 82;
inline constexpr uint8_t GetDOutCfg = 83;
inline constexpr uint8_t SetDOutTime = 84;
inline constexpr uint8_t GetDOutTime = 85;

// RK3742.
inline constexpr uint8_t GetCounters3742 = 96;
inline constexpr uint8_t ClearCounters3742 = 97;
inline constexpr uint8_t GetInputs3742 = 98;
inline constexpr uint8_t SetContactNoise3742 = 99;
inline constexpr uint8_t GetContactNoise3742 = 100;
inline constexpr uint8_t SetModeSense3742 = 101;
inline constexpr uint8_t GetTimeNoise3742 = 102;
inline constexpr uint8_t FixData3742 = 104;
inline constexpr uint8_t GetFixedData3742 = 105;

// RK3760.
inline constexpr uint8_t GetData3760 = 101;
inline constexpr uint8_t SetCountPosition3760 = 102;

// RK3747.
inline constexpr uint8_t GetConfig3747 = 105;
inline constexpr uint8_t SetConfig3747 = 112;
inline constexpr uint8_t Activate3747 = 113;
inline constexpr uint8_t ActivateTwo3747 = 114;
inline constexpr uint8_t GetData3747 = 115;

// RK3750.
inline constexpr uint8_t GetData3750 = 117;
inline constexpr uint8_t GetConfig3750 = 118;
inline constexpr uint8_t SetConfig3750 = 119;
inline constexpr uint8_t CalibratorRun3750 = 120;
inline constexpr uint8_t ResetStatus3750 = 121;
inline constexpr uint8_t ReadTable3750 = 122;
inline constexpr uint8_t WriteTable3750 = 123;
inline constexpr uint8_t TableEnd3750 = 124;
inline constexpr uint8_t CalibratorStop3750 = 126;

// RK3751.
inline constexpr uint8_t GetConfig3751 = 128;
inline constexpr uint8_t SetConfig3751 = 129;
inline constexpr uint8_t SetText3751 = 130;
inline constexpr uint8_t Display3751 = 131;

// RK3758.
inline constexpr uint8_t Calibrator2_3758 = 133;
inline constexpr uint8_t Init3758 = 134;
inline constexpr uint8_t Calibrator3758 = 135;
inline constexpr uint8_t SensorCount3758 = 136;
inline constexpr uint8_t Temperature3758 = 137;
inline constexpr uint8_t GetSIM3758 = 138;

// RK3794 and RK3791.
inline constexpr uint8_t Set3794 = 160;
inline constexpr uint8_t GetData3794 = 161;
inline constexpr uint8_t Start3791 = 162;
inline constexpr uint8_t GetData3791 = 163;

// Parameter byte 8 of a data read: reset the module's status after reading.
inline constexpr int ResetAfterReadByte = 8;

}  // namespace io4710::rkcmd
