#pragma once
namespace mq {
int Main();
}
