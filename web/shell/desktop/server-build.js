/**
 * Builds are named with a 12-digit time stamp after their last "-", for example
 * "e89e0439-202612211340".
 * @param {string} build
 * @returns {string | null}
 */
export function buildStamp(build) {
  const stamp = /-(\d{12})$/.exec(String(build));
  return stamp ? stamp[1] : null;
}

/**
 * Whether the server runs a later build than the page carries; false when either has no stamp.
 * @param {string} serverBuild
 * @param {string} pageBuild
 */
export function serverBuildIsNewer(serverBuild, pageBuild) {
  const server = buildStamp(serverBuild);
  const page = buildStamp(pageBuild);
  return server !== null && page !== null && page < server;
}
