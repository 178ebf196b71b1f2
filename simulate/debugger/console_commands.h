// The handlers of the debug console's commands (debug_console.cpp's table),
// by the file that holds them. Each takes the text after the command's name.
#pragma once

#include <string_view>

#include "simulate/debugger/console_session.h"

namespace console {

// running_commands.cpp
command_error step_command(std::string_view arguments);
command_error next_command(std::string_view arguments);
command_error finish_command(std::string_view arguments);
command_error continue_command(std::string_view arguments);
command_error until_command(std::string_view arguments);
command_error run_command(std::string_view arguments);

// point_commands.cpp
command_error break_command(std::string_view arguments);
command_error tbreak_command(std::string_view arguments);
command_error watch_command(std::string_view arguments);
command_error rwatch_command(std::string_view arguments);
command_error awatch_command(std::string_view arguments);
command_error delete_command(std::string_view arguments);
command_error enable_command(std::string_view arguments);
command_error disable_command(std::string_view arguments);
command_error condition_command(std::string_view arguments);
command_error ignore_command(std::string_view arguments);
command_error info_breakpoints(std::string_view arguments);

// data_commands.cpp
command_error print_command(std::string_view arguments);
command_error examine_command(std::string_view arguments);
command_error set_command(std::string_view arguments);
command_error display_command(std::string_view arguments);
command_error undisplay_command(std::string_view arguments);
command_error info_display(std::string_view arguments);
command_error registers_command(std::string_view arguments);
command_error statistics_command(std::string_view arguments);

// frame_commands.cpp
command_error backtrace_command(std::string_view arguments);
command_error up_command(std::string_view arguments);
command_error down_command(std::string_view arguments);
command_error frame_command(std::string_view arguments);
command_error info_frame(std::string_view arguments);

// source_commands.cpp
command_error list_command(std::string_view arguments);
command_error info_line(std::string_view arguments);

}  // namespace console
