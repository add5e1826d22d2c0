// Finding and pressing the regions a Classic screen declares on its stage, in a browser page.

/** Waits for a region of the stage by id. @param {import('playwright-core').Page} page @param {string} id */
export async function stageRegion(page, id) {
  await page.waitForFunction((wanted) => globalThis.cvClassicStage?.regions.some((r) => r.id === wanted), id, { timeout: 15000 });
}

/**
 * Clicks the middle of a region of the stage, as placed by the latest repaint.
 * @param {import('playwright-core').Page} page @param {string} id
 */
export async function pressRegion(page, id) {
  await stageRegion(page, id);
  const box = await page.evaluate(async (wanted) => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const stage = globalThis.cvClassicStage;
    return stage.toClient(stage.regions.find((r) => r.id === wanted).rect);
  }, id);
  await page.mouse.click(box.left + box.width / 2, box.top + box.height / 2);
}
