#pragma once

// Comments and private messages from the networks.
namespace Mesaje {

// True in the work build; fixed for the life of the process from its first use.
bool esteLucru();

} // namespace Mesaje
