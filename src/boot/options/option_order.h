#pragma once

// Rewrite "BootOrder" and "DriverOrder" so that each option is in them exactly once, the inactive ones last, and
// publish the counts by which the boot pages are sized.
void NormalizeBootOrder();
void NormalizeDriverOrder();

// Writes "BootNowCount".
void PublishBootNowCount();
