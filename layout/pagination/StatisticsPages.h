// The layout's answer to the statistics: the page that holds a position.
#pragma once

// Installs it into the statistics services (InitLayoutEngine).
void InstallStatisticsPages();
