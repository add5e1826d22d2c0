// Finding and pressing the regions a Classic screen declares on its stage, in a browser page.

/** Waits for a region of the stage by id. @param {import('playwright-core').Page} page @param {string} id */
export async function stageRegion(page, id) {
  await page.waitForFunction((wanted) => globalThis.cvClassicStage?.regions.some((r) => r.id === wanted), id, { timeout: 15000 });
}

/** Whether the latest repaint declared a region. @param {import('playwright-core').Page} page @param {string} id */
export function hasStageRegion(page, id) {
  return page.evaluate(async (wanted) => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    return globalThis.cvClassicStage?.regions.some((r) => r.id === wanted) ?? false;
  }, id);
}

/**
 * Clicks the middle of a region of the stage, as placed by the latest repaint.
 * @param {import('playwright-core').Page} page @param {string} id
 */
export async function pressRegion(page, id) {
  const deadline = Date.now() + 15000;
  for (;;) {
    const box = await page.evaluate(async (wanted) => {
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const stage = globalThis.cvClassicStage;
      const region = stage?.regions.find((r) => r.id === wanted);
      return region ? stage.toClient(region.rect) : null;
    }, id);
    if (box) {
      await page.mouse.click(box.left + box.width / 2, box.top + box.height / 2);
      return;
    }
    if (Date.now() > deadline) throw new Error(`the stage shows no region ${id}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
