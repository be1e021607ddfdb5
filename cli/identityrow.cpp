/*
 * Turns a found device's identity into named output columns. The kvGetType answer picks which part
 * of the identity is read, the module fields or the transducer fields, and ScanRow gives both
 * kinds the same nine columns. InfoRow starts from ScanRow and appends the remaining fields of
 * that same part, so info columns always begin with the scan columns.
 */
#include "identityrow.h"

#include "programtables.h"

namespace morvell::cli {

namespace {

// The length of "transducer", the longer of the two kind texts; both kind cells are given this
// width.
constexpr size_t kKindWidth = 10;  // "transducer"

// Only the module answer code selects the module fields. The two transducer answers (0x4710 and
// 0x0517) both read the sensor fields.
bool IsModule(const FoundDevice& d) { return d.answer == IO_MODEL_MODULE; }

}  // namespace

Row ScanRow(const FoundDevice& d) {
  Row row;
  row.Add("line", Value::Text(d.line));
  row.Add("speed", Value::Integer(d.speed));
  row.Add("address", AddressValue(d.address));
  if (IsModule(d)) {
    const TModuleType& m = d.identity.module;
    row.Add("kind", Value::Text("module", kKindWidth));
    // A module's hardware version fills the variant column and its software version the version
    // column, so module rows and transducer rows share their column names.
    row.Add("model", Value::Hex(m.type, 4));
    row.Add("variant", Value::Hex(m.hardwareVersion, 2));
    row.Add("version", Value::Integer(m.softwareVersion));
    row.Add("serial", Value::Integer(m.serial));
    row.Add("name", Value::Text(DeviceTypeName(m.type)));
  } else {
    const TSensorType& s = d.identity.sensor;
    row.Add("kind", Value::Text("transducer", kKindWidth));
    row.Add("model", Value::Hex(s.model, 4));
    row.Add("variant", Value::Hex(s.variant, 2));
    row.Add("version", Value::Integer(s.version));
    row.Add("serial", Value::Integer(s.serial));
    row.Add("name", Value::Text(DeviceTypeName(s.model)));
  }
  return row;
}

Row InfoRow(const FoundDevice& d) {
  Row row = ScanRow(d);
  auto add = [&](const char* name, int64_t v) { row.Add(name, Value::Integer(v)); };
  if (IsModule(d)) {
    const TModuleType& m = d.identity.module;
    add("discrete_inputs", m.discreteInputCount);
    add("analog_inputs", m.analogInputCount);
    add("discrete_outputs", m.discreteOutputCount);
    add("analog_outputs", m.analogOutputCount);
    add("counters", m.counterCount);
    add("rs232_ports", m.rs232Count);
    add("rs485_ports", m.rs485Count);
    // Returns early, so the transducer fields are never added for a module.
    return row;
  }
  const TSensorType& s = d.identity.sensor;
  add("modification", s.modification);
  add("input_type", s.inputType);
  add("supply_kind", s.supplyKind);
  add("analog_input_kind", s.analogInputKind);
  add("curve_support", s.curveSupport);
  add("input_voltage", s.inputVoltage);
  add("input_current", s.inputCurrent);
  add("analog_current", s.analogCurrent);
  add("supply_voltage", s.supplyVoltage);
  add("setpoint_count", s.setpointCount);
  add("setpoint_size", s.setpointSize);
  add("setpoint_type", s.setpointType);
  add("phase_count", s.phaseCount);
  add("processor_count", s.processorCount);
  add("telesignal_count", s.telesignalCount);
  add("telecontrol_count", s.telecontrolCount);
  add("analog_input_count", s.analogInputCount);
  add("supply_constant", s.supplyConstant);
  add("impulses_per_kwh", s.impulsesPerKWh);
  add("profile_constant", s.profileConstant);
  add("sub_model", s.subModel);
  add("long_serial", IsLongSerial(&s));
  return row;
}

}  // namespace morvell::cli
